// The HTML page read back with libxml2's HTML parser: it parses, every value is escaped for its
// place, and links are https.
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

#include "mail/build.h"
#include "mail/kind.h"
#include "mail/page.h"
#include "mail/settings.h"

namespace velkin::mail {
namespace {

// libxml2 repairs broken HTML and still returns a document, so the errors are kept beside it; a
// document alone would not prove that the page is well formed.
struct ParsedPage {
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc{nullptr, xmlFreeDoc};
  std::vector<std::string> errors;
};

// Called by libxml2 for each problem it meets; a problem without a message still leaves a "?", so
// the list does not stay empty.
void collectError(void* sink, xmlErrorPtr error) {
  static_cast<std::vector<std::string>*>(sink)->push_back(error && error->message ? error->message : "?");
}

ParsedPage parse(const std::string& html) {
  ParsedPage p;
  // The handler is state of the library, not of this parse, and its sink is a local list. It is
  // therefore taken off again before returning, or a later parse would write into a list that may
  // be gone.
  xmlSetStructuredErrorFunc(&p.errors, collectError);
  p.doc.reset(htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "utf-8",
                             HTML_PARSE_NONET));
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  return p;
}

// Siblings are walked by the loop and children by recursion, and a node is added before its
// children are visited, so matches come out in document order.
void collect(xmlNode* node, const char* name, std::vector<xmlNode*>& out) {
  for (xmlNode* n = node; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST name) == 0) out.push_back(n);
    collect(n->children, name, out);
  }
}

// The nodes belong to the document inside p and must not be used after it is gone.
std::vector<xmlNode*> elements(const ParsedPage& p, const char* name) {
  std::vector<xmlNode*> out;
  collect(xmlDocGetRootElement(p.doc.get()), name, out);
  return out;
}

std::string textOf(xmlNode* n) {
  // The content covers all descendants, so a paragraph's text includes the words of its links.
  // libxml2 returns a copy that the caller has to free.
  xmlChar* c = xmlNodeGetContent(n);
  std::string s = c ? reinterpret_cast<const char*>(c) : "";
  xmlFree(c);
  return s;
}

// A missing attribute and an empty one both come back as an empty string.
std::string attribute(xmlNode* n, const char* name) {
  xmlChar* c = xmlGetProp(n, BAD_CAST name);
  std::string s = c ? reinterpret_cast<const char*>(c) : "";
  xmlFree(c);
  return s;
}

// Looks at direct children only, unlike elements, which searches the whole tree.
size_t childCount(xmlNode* n, const char* name) {
  size_t count = 0;
  for (xmlNode* c = n->children; c; c = c->next) {
    if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, BAD_CAST name) == 0) ++count;
  }
  return count;
}

// The plain text's paragraphs as the page's paragraphs read: the line break after each "<br>" stays.
std::vector<std::string> paragraphsOf(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  // For "a\nb\n\nc\n" the gap is at 3, which gives "a\nb" and moves from to 5; the last paragraph
  // then takes 7 - 5 - 1 = 1 character, "c".
  for (size_t gap = text.find("\n\n"); gap != std::string::npos; gap = text.find("\n\n", from)) {
    out.push_back(text.substr(from, gap - from));
    from = gap + 2;
  }
  out.push_back(text.substr(from, text.size() - from - 1));  // the text ends in one line break
  return out;
}

class MailPage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { buildMail(); }
};

// Ties the two bodies together: each kind's page, read back through the parser, must hold the same
// subject and paragraphs as the plain text.
TEST_F(MailPage, EveryKindParsesAndReadsAsItsPlainText) {
  for (const Kind& k : mailKinds()) {
    SCOPED_TRACE(k.Code);
    const auto e = k.Render(k.Synthetic());
    ASSERT_TRUE(e);
    const ParsedPage p = parse(e->HTML);
    ASSERT_TRUE(p.doc);
    EXPECT_TRUE(p.errors.empty()) << p.errors.front();
    EXPECT_EQ(attribute(xmlDocGetRootElement(p.doc.get()), "lang"), "en");

    const auto titles = elements(p, "title");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(textOf(titles[0]), e->Subject);

    const auto paragraphs = elements(p, "p");
    const auto want = paragraphsOf(e->Text);
    ASSERT_EQ(paragraphs.size(), want.size());
    // The parser undoes the escaping, so both sides are compared as plain words.
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(textOf(paragraphs[i]), want[i]);

    for (xmlNode* a : elements(p, "a")) {
      const std::string href = attribute(a, "href");
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      EXPECT_EQ(href.rfind(std::string(accountSite) + "/", 0), 0u) << href;
      EXPECT_EQ(href.rfind("https://", 0), 0u) << href;
      EXPECT_EQ(textOf(a), href);
    }
  }
}

// Five paragraphs of one line have no break, and a footer of four lines has three, since the
// separator stands only between lines. The two links lead to /ready and /notifications.
TEST_F(MailPage, WelcomeHasSixParagraphsAndAFourLineFooter) {
  const Kind& k = mailKinds()[0];
  const auto e = k.Render(k.Synthetic());
  ASSERT_TRUE(e);
  const ParsedPage p = parse(e->HTML);
  const auto paragraphs = elements(p, "p");
  ASSERT_EQ(paragraphs.size(), 6u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(childCount(paragraphs[i], "br"), 0u);
  EXPECT_EQ(childCount(paragraphs[5], "br"), 3u);
  EXPECT_EQ(elements(p, "a").size(), 2u);
}

// The kind at index 5 is interview_finished. Its plain text keeps the brackets as they are, while
// the page must show them as entities.
TEST_F(MailPage, AngleBracketsOfTheCommandLineAreEscaped) {
  const Kind& k = mailKinds()[5];
  const auto e = k.Render(k.Synthetic());
  ASSERT_TRUE(e);
  EXPECT_NE(e->Text.find(" -operator <your name>\n"), std::string::npos);
  EXPECT_NE(e->HTML.find(" -operator &lt;your name&gt;</p>"), std::string::npos);
  EXPECT_EQ(e->HTML.find("<your name>"), std::string::npos);
}

// A kind of our own carries hostile text and a hostile but https address in every place of the page.
TEST_F(MailPage, HostileValuesStayText) {
  const std::string words = "Tom & Jerry <script>alert(\"x\")</script> 'y' &amp;";
  const std::string address = "https://evil.example/a?\"><script>alert(1)</script>&b='c'";
  Kind k;
  k.Code = "hostile";
  k.template_.subject = {{fieldText, words}};
  // One paragraph of two lines: the words followed by the link, then closing tags as text. The
  // address has no blank or control character and begins with https, so it passes the link check
  // and only the page's escaping keeps its quotes and brackets from ending the attribute.
  k.template_.blocks = {{{{fieldText, words}, {fieldLink, address}}, {{fieldText, "</p></div><p>"}}}};
  const auto e = k.Render({});
  ASSERT_TRUE(e) << e.error().text();
  EXPECT_EQ(e->Subject, words);
  EXPECT_EQ(e->HTML.find("<script"), std::string::npos);
  EXPECT_EQ(e->HTML.find("</p></div><p>"), std::string::npos);

  const ParsedPage p = parse(e->HTML);
  ASSERT_TRUE(p.doc);
  EXPECT_TRUE(p.errors.empty()) << p.errors.front();
  EXPECT_TRUE(elements(p, "script").empty());
  ASSERT_EQ(elements(p, "title").size(), 1u);
  // The words already contain "&amp;", which must come back as those five characters. That holds
  // only if each ampersand is escaped exactly once.
  EXPECT_EQ(textOf(elements(p, "title")[0]), words);
  const auto paragraphs = elements(p, "p");
  ASSERT_EQ(paragraphs.size(), 1u);
  // The line feed between the two lines is the one the template writes after "<br>".
  EXPECT_EQ(textOf(paragraphs[0]), words + address + "\n</p></div><p>");
  const auto anchors = elements(p, "a");
  ASSERT_EQ(anchors.size(), 1u);
  EXPECT_EQ(attribute(anchors[0], "href"), address);
  EXPECT_EQ(textOf(anchors[0]), address);
}

// The failure comes from resolving the line, before the page is filled, so there is no e-mail at
// all.
TEST_F(MailPage, ALinkThatIsNotHttpsNeverReachesThePage) {
  Kind k;
  k.template_.subject = {{fieldText, "s"}};
  k.template_.blocks = {{{{fieldLink, "javascript:alert(1)"}}}};
  const auto e = k.Render({});
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error(), errLinkInsecure);
}

// Behind that check the engine still judges an address by where it stands.
TEST_F(MailPage, TheEngineNeutralisesAScriptAddressOfItsOwn) {
  page data;
  data.Subject = "s";
  // Goes straight to fillPage, past the link check in resolve. A piece lists its text first and
  // its target second.
  data.Blocks = {{{{"click", "javascript:alert(1)"}}}};
  const auto html = fillPage(data);
  ASSERT_TRUE(html);
  EXPECT_EQ(html->find("javascript"), std::string::npos);
  const ParsedPage p = parse(html.value());
  ASSERT_EQ(elements(p, "a").size(), 1u);
  // The engine puts "#" in place of the refused address, so the anchor stays but leads nowhere.
  EXPECT_EQ(attribute(elements(p, "a")[0], "href"), "#");
}

}  // namespace
}  // namespace velkin::mail
