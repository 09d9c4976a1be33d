/*
 * Rebuilds the service's own template and e-mail types from the flat compiled tables. An entry
 * names a run in another table by its first index and its count, and the functions follow these
 * runs: a template to its lines and gaps, an e-mail kind to its blocks, then their lines, then
 * their spans. templateAt and mailKindAt build a new object on each call, while the name, text and
 * script functions return views into the pool.
 */
#include "startup/compiled/compiled_texts.h"

#include <stdexcept>
#include <string>


namespace velkin::startup::compiled {

namespace {

const templateEntry& templateEntryAt(size_t index) {
  if (index >= templateEntryCount) throw std::out_of_range("the compiled templates have no such template");
  return templateEntries[index];
}

// The index comes from a kind's subject or a block's run and is used as the tables give it. A line
// with firstSpan 5 and spanCount 2 takes spans 5 and 6; with spanCount 0 it comes out empty.
mail::line mailLine(uint32_t index) {
  const mailLineEntry& l = mailLineEntries[index];
  mail::line out;
  for (uint32_t i = l.firstSpan; i < l.firstSpan + l.spanCount; ++i)
    out.push_back({static_cast<mail::field>(mailSpanEntries[i].field), std::string(text(mailSpanEntries[i].text))});
  return out;
}

}  // namespace

std::string_view templateName(size_t index) { return text(templateEntryAt(index).name); }
std::string_view templateText(size_t index) { return text(templateEntryAt(index).text); }

guidance::template_ templateAt(size_t index) {
  const templateEntry& e = templateEntryAt(index);
  guidance::template_ t;
  for (uint32_t i = e.firstLine; i < e.firstLine + e.lineCount; ++i) {
    const templateLineEntry& l = templateLineEntries[i];
    t.lines.push_back({std::string(text(l.text)), std::string(text(l.condition)), std::string(text(l.gap))});
  }
  for (uint32_t i = e.firstGap; i < e.firstGap + e.gapCount; ++i) t.gaps.emplace_back(text(templateGapEntries[i]));
  return t;
}

mail::Kind mailKindAt(size_t index) {
  if (index >= mailKindEntryCount) throw std::out_of_range("the compiled e-mail kinds have no such kind");
  const mailKindEntry& e = mailKindEntries[index];
  mail::Kind k;
  k.Code = text(e.code);
  k.Audience = text(e.audience);
  k.Class = text(e.kindClass);
  // The generator wrote this number as a count of the delay, and it is read back here as seconds.
  k.SendBy = {e.atPurge, std::chrono::seconds(e.afterSeconds)};
  k.Version = e.version;
  k.template_.subject = mailLine(e.subject);
  for (uint32_t b = e.firstBlock; b < e.firstBlock + e.blockCount; ++b) {
    mail::block block;
    for (uint32_t l = 0; l < mailBlockEntries[b].lineCount; ++l) block.push_back(mailLine(mailBlockEntries[b].firstLine + l));
    k.template_.blocks.push_back(std::move(block));
  }
  return k;
}

std::string_view installScript() { return text(installScriptText); }
std::string_view scriptETag() { return text(installScriptETag); }
std::chrono::sys_seconds scriptModTime() { return std::chrono::sys_seconds(std::chrono::seconds(installScriptModified)); }

}  // namespace velkin::startup::compiled
