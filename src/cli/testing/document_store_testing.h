// Test helpers for the document commands: an in-memory document service behind the documentSession
// interface (status limits, create_document and append_to_document that replay by request key,
// get_document in pages), recording every call, with hooks that fail a call or change the store.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json.h"
#include "base/process/stream.h"
#include "base/text/text.h"
#include "cli/frame/app.h"
#include "cli/documents/document_session.h"
#include "cli/testing/run_harness.h"

namespace velkin::cli::testing {

// The revision starts at 1 and goes up by one with each edit or append that is not a replay.
struct storedDocument {
  std::string text;
  int64_t revision = 1;
  std::string title, format;
};

struct recordedCall {
  std::string tool;
  json::Object input;
};

// Counts code points, not bytes: "é" is one character and two bytes.
inline int64_t charactersOf(const std::string& s) { return static_cast<int64_t>(text::runeCount(s)); }

// A missing key and a value of another type both read as an empty text, so a call without a
// request_key is filed under the empty key.
inline std::string textOf(const json::Object& o, std::string_view key) {
  const json::Value* v = o.find(key);
  return v && v->isString() ? v->asString() : std::string();
}

// A missing, non-numeric or unrepresentable value reads as 0; get_document without max_characters
// thus gives an empty page.
inline int64_t intOf(const json::Object& o, std::string_view key) {
  const json::Value* v = o.find(key);
  return v && v->isNumber() ? v->toInt64().value_or(0) : 0;
}

class documentStore {
 public:
  // Both limits are just reported by velkin_status; the store itself accepts longer content.
  int64_t contentLimit = 100000;
  int64_t callLimit = 1000;
  std::map<std::string, storedDocument> documents;
  // Holds calls in order of arrival, including those that before or the store then refuses. Input
  // that is no JSON object is turned away before it is recorded.
  std::vector<recordedCall> calls;
  // Asked before a call is served: a failure given here is the call's answer.
  std::function<std::optional<Error>(const recordedCall&)> before;
  // Called with each answer before it is given; may change the answer or the store.
  std::function<void(const recordedCall&, json::Value&)> after;
  // Replaces the status answer when set.
  std::optional<json::Value> status;

  // Adds a document as someone else would; gives its id.
  std::string add(std::string text) {
    std::string id = nextID();
    documents[id] = storedDocument{std::move(text), 1, "", ""};
    return id;
  }
  // Someone else's write.
  void edit(const std::string& id, const std::string& more) {
    // operator[] would create an unknown id, which is why append_to_document checks that the
    // document exists before it comes here.
    documents[id].text += more;
    documents[id].revision++;
  }

  std::vector<recordedCall> callsOf(std::string_view tool) const {
    std::vector<recordedCall> out;
    for (const auto& c : calls) {
      if (c.tool == tool) out.push_back(c);
    }
    return out;
  }

  // The order is record, before, answer, after. A failure from before leaves the documents
  // untouched, and after is skipped when the answer is a failure.
  Result serve(std::string_view tool, const std::string& input, json::Value& result) {
    json::Parsed parsed = json::parse(input);
    if (!parsed || !parsed.value->isObject()) return newError(2, "usage", "the input is no JSON object");
    recordedCall call{std::string(tool), parsed.value->asObject()};
    calls.push_back(call);
    if (before) {
      if (std::optional<Error> e = before(call)) return e;
    }
    if (Result e = answer(call, result)) return e;
    // The store has already changed and the answer is already made, so an edit from this hook
    // looks like a write by someone else just after the call: the answer still carries the earlier
    // revision.
    if (after) after(call, result);
    return std::nullopt;
  }

 private:
  // Documents from add and from create_document share one counter, so ids are predictable: the
  // first ends in 000000000001. The text is 36 characters and fits the buffer with its terminator.
  std::string nextID() {
    char id[40];
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", ++made_);
    return id;
  }

  // A snapshot by value, which later edits do not change. at() throws on an unknown id, so callers
  // make sure the document exists.
  json::Value facts(const std::string& id) const {
    const storedDocument& d = documents.at(id);
    json::Object o = json::Object::record();
    o.set("id", id);
    o.set("revision", d.revision);
    o.set("characters", charactersOf(d.text));
    return o;
  }

  static json::Value written(json::Value document, bool replayed) {
    json::Object o = json::Object::record();
    o.set("document", std::move(document));
    o.set("replayed", replayed);
    o.set("title_matches", true);
    return o;
  }

  Result answer(const recordedCall& call, json::Value& result) {
    const json::Object& in = call.input;
    if (call.tool == "velkin_status") {
      if (status) {
        result = *status;
        return std::nullopt;
      }
      json::Object limits = json::Object::record();
      limits.set("document_content", contentLimit);
      limits.set("document_call", callLimit);
      json::Object o = json::Object::record();
      o.set("limits", std::move(limits));
      result = o;
      return std::nullopt;
    }
    if (call.tool == "create_document") {
      std::string key = textOf(in, "request_key");
      // A known key gives back the facts saved at creation and makes no document, even if the
      // content differs. After a create at revision 1 and an edit to revision 2, the replay still
      // says revision 1.
      if (auto seen = created_.find(key); seen != created_.end()) {
        result = written(seen->second.first, true);
        return std::nullopt;
      }
      std::string id = nextID();
      documents[id] = storedDocument{textOf(in, "content"), 1, textOf(in, "title"), textOf(in, "format")};
      created_[key] = {facts(id), id};
      result = written(facts(id), false);
      return std::nullopt;
    }
    if (call.tool == "append_to_document") {
      std::string id = textOf(in, "document_id");
      if (!documents.count(id)) return newError(3, "not_found", "no such document");
      // The document id is part of the key, so one request_key used on two documents counts as two
      // appends.
      std::string key = id + "/" + textOf(in, "request_key");
      if (auto seen = appended_.find(key); seen != appended_.end()) {
        result = written(seen->second, true);
        return std::nullopt;
      }
      edit(id, textOf(in, "content"));
      // Taken after the edit, so the facts include the append: "abc" at revision 1 plus "de" is
      // saved as revision 2 with 5 characters, and a replay repeats just that.
      appended_[key] = facts(id);
      result = written(facts(id), false);
      return std::nullopt;
    }
    if (call.tool == "get_document") {
      std::string id = textOf(in, "document_id");
      if (!documents.count(id)) return newError(3, "not_found", "no such document");
      const std::string& text = documents[id].text;
      int64_t offset = intOf(in, "offset"), most = intOf(in, "max_characters");
      // Offsets come in characters but the text is cut in bytes. For "aéb" with offset 1 and
      // max_characters 1, from is 1 and to is 3; the page is "é", more is true as 3 is below 4,
      // and next_offset is 2.
      size_t from = byteOffset(text, offset);
      size_t to = byteOffset(text, offset + most);
      json::Object part = json::Object::record();
      part.set("more", to < text.size());
      // Counts the characters really returned, so a short last page ends at the end of the text,
      // not at offset plus max_characters.
      part.set("next_offset", offset + charactersOf(text.substr(from, to - from)));
      json::Object o = json::Object::record();
      o.set("document", facts(id));
      o.set("part", std::move(part));
      o.set("text", text.substr(from, to - from));
      result = o;
      return std::nullopt;
    }
    return newError(3, "not_found", "no such tool");
  }

  // Walks the text rune by rune and stops at its end, so an offset past the end gives the size and
  // a negative one gives 0.
  static size_t byteOffset(const std::string& s, int64_t characters) {
    size_t pos = 0;
    for (int64_t i = 0; i < characters && pos < s.size(); ++i) pos += text::decodeRune(s, pos).size;
    return pos;
  }

  int made_ = 0;
  std::map<std::string, std::pair<json::Value, std::string>> created_;
  std::map<std::string, json::Value> appended_;
};

// A session over the store.
class storeSession : public documentSession {
 public:
  // Keeps a reference, so the store has to outlive the session. The context is ignored, so a
  // cancelled one is still served.
  explicit storeSession(documentStore& store) : store_(store) {}
  Result call(const base::Context&, std::string_view tool, const encodedInput& input, json::Value& result) override {
    return store_.serve(tool, input.text(), result);
  }

 private:
  documentStore& store_;
};

// A connector to the store, counting how often it was asked.
inline documentConnector storeConnector(documentStore& store, int* opened = nullptr) {
  // The store is captured by reference and must outlive the connector. Each use counts itself
  // before the work runs, then gives it a session that ends with the call.
  return [&store, opened](App&, const base::Context& ctx, const documentWork& work) -> Result {
    if (opened) ++*opened;
    storeSession session(store);
    return work(session, ctx);
  };
}

// Refuses every write, for tests of output that cannot be delivered.
class failingWriter : public base::Writer {
 public:
  bool write(std::string_view) override { return false; }
};

// The application state of one command with captured streams.
struct commandHarness {
  RunHarness streams;
  App app;

  // The app is made from the options of streams, so streams must stay declared above it.
  commandHarness() : app(newApp(streams.options())) { startup::buildCatalogues(); }
  std::string out() const { return streams.stdoutText(); }
  std::string err() const { return streams.stderrText(); }
};

}  // namespace velkin::cli::testing
