/*
 * Turns a kind and its values into a finished e-mail. Render resolves the subject and then each
 * line once, and uses the same pieces for the plain text and for the page, so the two bodies
 * cannot differ in their words. The first failure returns at once, before an Email exists.
 */
#include <string>

#include "mail/kind.h"
#include "mail/page.h"
#include "mail/settings.h"

namespace velkin::mail {

namespace {

void appendTexts(std::string& out, const std::vector<piece>& pieces) {
  for (const piece& p : pieces) out += p.Text;
}

// Every e-mail starts from here.
Email baseEmail() {
  Email e;
  e.From.reserve(senderName.size() + noReplyAddress.size() + 3);
  e.From += senderName;
  e.From += " <";
  e.From += noReplyAddress;
  e.From += '>';
  e.ReplyTo = supportAddress;
  return e;
}

}  // namespace

Result<Email> Kind::Render(const Values& values) const {
  auto subject = resolve(template_.subject, values);
  if (!subject) return subject.error();

  page data;
  appendTexts(data.Subject, subject.value());
  std::string text;
  text.reserve(1024);
  data.Blocks.reserve(template_.blocks.size());
  for (size_t b = 0; b < template_.blocks.size(); ++b) {
    // Each line already ends in a line break, so one more ahead of each later block leaves a
    // single empty line between paragraphs and none at the end.
    if (b > 0) text += '\n';
    auto& paragraph = data.Blocks.emplace_back();
    paragraph.reserve(template_.blocks[b].size());
    for (const line& l : template_.blocks[b]) {
      auto pieces = resolve(l, values);
      if (!pieces) return pieces.error();
      appendTexts(text, pieces.value());
      text += '\n';
      // The pieces are moved away here, so the plain text has to take its words first.
      paragraph.push_back(std::move(pieces.value()));
    }
  }

  auto html = fillPage(data);
  if (!html) return html.error();

  Email e = baseEmail();
  e.Headers.emplace("Auto-Submitted", "auto-generated");
  // Moved only now, because fillPage reads the subject from data.
  e.Subject = std::move(data.Subject);
  e.Text = std::move(text);
  e.HTML = std::move(html.value());
  e.Version = Version;
  return e;
}

}  // namespace velkin::mail
