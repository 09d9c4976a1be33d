// Prints every value of every start-up catalogue, composed by the builders in the start-up order,
// one JSON object a line, each with its "catalogue":
//   "tool texts"           name, text
//   "identifier patterns"  owner, name, expression (also "patterns": the templates' and mail's own)
//   "guidance"             name, text, lines [{text, condition, gap}], gaps
//   "install script"       script, etag, modified (seconds since 1970)
//   "e-mail kinds"         code, audience, class, switchable, send_by, version, subject, blocks
//   "store"                name, key, kind, text, sql (key and sql null where there is none)
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/json/json.h"
#include "base/panic/panic.h"
#include "guidance/guidance.h"
#include "guidance/texts.h"
#include "idpatterns/cohort.h"
#include "idpatterns/setup_pack.h"
#include "idpatterns/training_cal.h"
#include "install/cli_install.h"
#include "mail/built.h"
#include "mail/kind.h"
#include "startup/startup.h"
#include "store/registry/registry.h"
#include "tooldocs/tool_docs.h"

namespace {

using namespace velkin;

// The buffer print uses for every line; clear() keeps its capacity, so the lines after a long one
// seldom need a new allocation.
std::string line;

// Writes one object and its line break as a single record. The length is passed to fwrite, so the
// output does not depend on a terminating zero byte.
void print(json::Object o) {
  line.clear();
  json::write(line, json::Value(std::move(o)));
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
}

// Every record starts here, so the catalogue field is set before the others and no printer can
// leave it out.
json::Object entry(std::string_view catalogue) {
  json::Object o = json::Object::record();
  o.set("catalogue", catalogue);
  return o;
}

void printPattern(std::string_view catalogue, std::string_view owner, const base::Pattern& p) {
  json::Object o = entry(catalogue);
  o.set("owner", owner);
  o.set("name", p.name());
  o.set("expression", p.expression());
  print(std::move(o));
}

// Writes the source text next to the template built from it, so that a difference in either one
// shows in the dump. The lines and gaps keep the order they have in the template.
void printTemplate(std::string_view name, std::string_view text, const guidance::template_& t) {
  json::Object o = entry("guidance");
  o.set("name", name);
  o.set("text", text);
  json::Array lines;
  for (const guidance::templateLine& l : t.lines) {
    json::Object lo = json::Object::record();
    lo.set("text", l.text);
    lo.set("condition", l.condition);
    lo.set("gap", l.gap);
    lines.emplace_back(std::move(lo));
  }
  o.set("lines", std::move(lines));
  json::Array gaps;
  for (const std::string& g : t.gaps) gaps.emplace_back(g);
  o.set("gaps", std::move(gaps));
  print(std::move(o));
}

// Turns one mail line into an array of its spans. A subject is one such array; the blocks of a
// kind nest two levels deeper, as blocks of lines of spans.
json::Value spans(const mail::line& l) {
  static constexpr std::string_view fields[] = {"text",      "link",      "event date", "event time",
                                                "purge date", "purge time", "account id"};
  json::Array out;
  for (const mail::span& s : l) {
    json::Object so = json::Object::record();
    // The field's value is the index into the names above, so value 2 prints "event date". The
    // names must keep the order of those values, and a new value needs a name here, or the index
    // runs past the array.
    so.set("field", fields[s.field]);
    so.set("text", s.text);
    out.emplace_back(std::move(so));
  }
  return out;
}

void printKind(const mail::Kind& k) {
  json::Object o = entry("e-mail kinds");
  o.set("code", k.Code);
  o.set("audience", k.Audience);
  o.set("class", k.Class);
  o.set("switchable", k.Switchable());
  json::Object sendBy = json::Object::record();
  sendBy.set("at_purge", k.SendBy.AtPurge);
  // The bare count is written, so the key's name holds only while After counts in seconds.
  sendBy.set("after_seconds", json::Value::integer(k.SendBy.After.count()));
  o.set("send_by", std::move(sendBy));
  o.set("version", json::Value::integer(k.Version));
  o.set("subject", spans(k.template_.subject));
  json::Array blocks;
  for (const mail::block& b : k.template_.blocks) {
    json::Array lines;
    for (const mail::line& l : b) lines.push_back(spans(l));
    blocks.emplace_back(std::move(lines));
  }
  o.set("blocks", std::move(blocks));
  print(std::move(o));
}

void printStoreValue(const store::CatalogueValue& v) {
  json::Object o = entry("store");
  o.set("name", v.name);
  // A missing key is written as null instead of being left out, so every store record has the same
  // fields; sql below is treated the same way.
  o.set("key", v.key ? json::Value(*v.key) : json::Value());
  o.set("kind", std::string(store::kindName(v.kind)));
  o.set("text", v.text);
  auto sql = store::checkingSQL(v);
  o.set("sql", sql ? json::Value(*sql) : json::Value());
  print(std::move(o));
}

}  // namespace

int main() {
  try {
    // This comes before the build, and catalogueValues() at the end of main lists the store
    // values. Moving it after the build would change when keeping starts relative to the
    // composing.
    store::keepCatalogueValues();
    startup::buildCatalogues();
  } catch (const base::Panic& p) {
    // A panic while building ends with 2 before anything is printed, so a reader of stdout never
    // gets part of a dump from a failed build.
    std::fprintf(stderr, "%s\n", p.what());
    return 2;
  }
  // The two sets of tool texts are printed back to back under the same catalogue name, the first
  // set before the second.
  for (auto docs : {tooldocs::firstToolDocs(), tooldocs::secondToolDocs()})
    for (const tooldocs::ToolDoc& d : docs) {
      json::Object o = entry("tool texts");
      o.set("name", d.name);
      o.set("text", d.text);
      print(std::move(o));
    }
  // The list holds pointers because an initializer list cannot hold references; the order written
  // here is the order of the output.
  for (const base::Pattern* p : {&idpatterns::placeholderPattern(), &idpatterns::slugPattern(),
                                 &idpatterns::keyPattern(), &idpatterns::clockPattern()})
    printPattern("identifier patterns", "setuppack", *p);
  for (const base::Pattern* p : {&guidance::whenPattern(), &guidance::gapBlockPattern(), &guidance::gapNamePattern(),
                                 &guidance::blankRunPattern()})
    printPattern("patterns", "workflows", *p);
  printTemplate("morning", guidance::morningText, guidance::morningTemplate());
  printTemplate("evening", guidance::eveningText, guidance::eveningTemplate());
  {
    json::Object o = entry("install script");
    o.set("script", install::installScript());
    o.set("etag", install::scriptETag());
    o.set("modified", json::Value::integer(install::scriptModTime().time_since_epoch().count()));
    print(std::move(o));
  }
  printPattern("patterns", "mail", mail::idPattern());
  for (const mail::Kind& k : mail::mailKinds()) printKind(k);
  // Identifier patterns appear again here, after the mail kinds. The records of one catalogue are
  // therefore not all next to each other, and a reader has to group them by the catalogue field
  // and not by position.
  printPattern("identifier patterns", "cohort", idpatterns::cohortCodePattern());
  printPattern("identifier patterns", "trainingcal", idpatterns::eventIDPattern());
  for (const store::CatalogueValue& v : store::catalogueValues()) printStoreValue(v);
  // stdout may still hold buffered records at this point, so a full disk or a closed pipe can show
  // up only in this flush; it then turns into exit code 1.
  return std::fflush(stdout) == 0 ? 0 : 1;
}
