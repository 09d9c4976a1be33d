/*
 * Fills the HTML page of an e-mail with ctemplate. buildEmailPage parses the built-in template
 * into a cache and freezes it; fillPage then mirrors the paragraphs, lines and pieces as nested
 * section dictionaries and expands the template with them. Both share one cache per process, so
 * the build must come before the first fill.
 */
#include "mail/page.h"

#include <ctemplate/template.h>
#include <ctemplate/template_cache.h>

#include <memory>

#include "base/panic/panic.h"

namespace velkin::mail {

namespace {

constexpr const char* pageName = "email";

// The pragma turns on the engine's contextual escaping; the separator section puts "<br>" and a
// line break between the lines of a paragraph.
constexpr std::string_view emailPage =
    "{{%AUTOESCAPE context=\"HTML\"}}<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<title>{{SUBJECT}}</title>\n"
    "</head>\n"
    "<body>\n"
    "<div style=\"max-width: 36em; line-height: 1.5;\">\n"
    "{{#PARAGRAPH}}<p>{{#LINE}}"
    "{{#PIECE}}{{#LINK}}<a href=\"{{HREF}}\">{{TEXT}}</a>{{/LINK}}{{#WORDS}}{{TEXT}}{{/WORDS}}{{/PIECE}}"
    "{{#LINE_separator}}<br>\n{{/LINE_separator}}{{/LINE}}</p>\n{{/PARAGRAPH}}"
    "</div>\n"
    "</body>\n"
    "</html>\n";

// Null until buildEmailPage has succeeded, and so also the sign that the page is not built yet.
std::unique_ptr<ctemplate::TemplateCache>& pageCache() {
  static std::unique_ptr<ctemplate::TemplateCache> cache;
  return cache;
}

// Carries the length, so a text holding a zero byte is not cut there.
ctemplate::TemplateString view(const std::string& text) { return {text.data(), text.size()}; }

}  // namespace

void buildEmailPage() {
  auto& cache = pageCache();
  if (cache) return;
  auto fresh = std::make_unique<ctemplate::TemplateCache>();
  // The cache finds a template by name and strip mode, so fillPage must expand with this same
  // pair.
  if (!fresh->StringToTemplateCache(pageName, ctemplate::TemplateString(emailPage.data(), emailPage.size()),
                                    ctemplate::DO_NOT_STRIP)) {
    base::panic("mail: the email page template does not parse");
  }
  fresh->Freeze();  // from here on nothing is loaded or changed
  // Stored only once parsed and frozen, so fillPage cannot meet a half-built cache.
  cache = std::move(fresh);
}

Result<std::string> fillPage(const page& data) {
  const auto& cache = pageCache();
  if (!cache) base::panic("mail: the email page is filled before buildMail");
  ctemplate::TemplateDictionary dict(pageName);
  dict.SetValue("SUBJECT", view(data.Subject));
  for (const auto& paragraph : data.Blocks) {
    auto* p = dict.AddSectionDictionary("PARAGRAPH");
    for (const auto& pieces : paragraph) {
      auto* l = p->AddSectionDictionary("LINE");
      for (const auto& pc : pieces) {
        auto* slot = l->AddSectionDictionary("PIECE");
        // An empty Href marks plain words. Each piece gets one of the two sections, and the other
        // stays hidden because no dictionary is added for it.
        if (pc.Href.empty()) {
          slot->AddSectionDictionary("WORDS")->SetValue("TEXT", view(pc.Text));
        } else {
          auto* a = slot->AddSectionDictionary("LINK");
          a->SetValue("HREF", view(pc.Href));
          a->SetValue("TEXT", view(pc.Text));
        }
      }
    }
  }
  std::string out;
  out.reserve(2048);
  // Expands from the cache alone and never looks for a template file, which fits the frozen cache.
  if (!cache->ExpandNoLoad(pageName, ctemplate::DO_NOT_STRIP, &dict, nullptr, &out)) return errPageFailed;
  return out;
}

}  // namespace velkin::mail
