/*
 * Parses the morning and evening texts once at start-up and keeps both results in file-local
 * variables. buildWorkflows fills them, and the two accessors hand out references, so it has to
 * run before either accessor is of use.
 */
#include "guidance/guidance.h"

#include "guidance/texts.h"

namespace velkin::guidance {

namespace {

// Guards against a second parse. It is a plain bool with no lock, so the first call has to finish
// before other threads call buildWorkflows or read the templates.
bool built = false;
// Both templates are default-constructed until buildWorkflows assigns them, and nothing in this
// file changes them afterwards.
template_ morning;
template_ evening;

}  // namespace

// Both texts are parsed here, even if just one is used later, so a marker mistake in either shows
// at start-up and not in the middle of a conversation.
void buildWorkflows() {
  // A repeated call returns here and leaves the templates untouched, so references taken earlier
  // still see the same contents.
  if (built) return;
  // Has to come before both parses, which depend on the marker patterns it compiles.
  buildTemplatePatterns();
  // The first argument is the name that a parse failure reports, as in "workflows: the morning
  // template: ...", so it should match the text passed beside it.
  morning = mustParseTemplate("morning", morningText);
  evening = mustParseTemplate("evening", eveningText);
  // Set last, so that true means both templates hold parsed text.
  built = true;
}

// Neither accessor builds on demand: called before buildWorkflows, it returns the empty default
// template. The reference points to a variable that lives as long as the program, so callers may
// keep it without copying.
const template_& morningTemplate() { return morning; }
const template_& eveningTemplate() { return evening; }

}  // namespace velkin::guidance
