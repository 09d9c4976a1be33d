/*
 * Puts questions through App::askToConfirm with prepared standard input and checks the answer, the
 * failure and the text on standard error. Most cases use the harness input; BrokenReader stands
 * for input that fails midway, and a shared BufferedReader shows what is left for the next reader.
 */
#include <gtest/gtest.h>

#include "cli/frame/app.h"
#include "cli/testing/run_harness.h"

namespace velkin::cli {
namespace {

// Fails every read after handing out its text.
class BrokenReader : public base::Reader {
 public:
  explicit BrokenReader(std::string text) : text_(std::move(text)) {}
  ssize_t read(char* buf, size_t n) override {
    // Only the first read hands out text. Whatever does not fit into n is lost, so the text has to
    // be short.
    if (done_) return -1;
    done_ = true;
    size_t take = std::min(n, text_.size());
    text_.copy(buf, take);
    return static_cast<ssize_t>(take);
  }

 private:
  std::string text_;
  bool done_ = false;
};

TEST(ConfirmTest, Answers) {
  struct Case {
    std::string input;
    bool confirmed;
  };
  // Only the first line counts, with case and surrounding blanks ignored: "y\nno\n" confirms and
  // "no\ny\n" does not. A missing line end is accepted.
  std::vector<Case> cases = {
      {"y\n", true},      {"Yes\n", true},     {"  y \t\n", true},  {"YES", true},
      {"y\nno\n", true},  {"ye\n", false},     {"n\n", false},      {"\n", false},
      {"", false},        {"no\ny\n", false},  {"yes please\n", false},
  };
  for (const auto& c : cases) {
    // JSON mode must not silence the question, unlike App::note.
    for (bool json : {false, true}) {
      RunHarness h;
      h.input = c.input;
      App app = newApp(h.options());
      app.globals.json = json;
      Result r = app.askToConfirm("delete the task?");
      EXPECT_EQ(h.stderrText(), "velkin: delete the task? [y/N] \n");
      if (c.confirmed) {
        EXPECT_FALSE(r) << c.input;
        continue;
      }
      ASSERT_TRUE(r) << c.input;
      EXPECT_EQ(r->exit, 1);
      EXPECT_EQ(r->code, "canceled");
      EXPECT_EQ(r->message, "not confirmed: nothing was sent, so nothing was forgotten");
    }
  }
}

TEST(ConfirmTest, AReadFailureKeepsWhatWasRead) {
  // "yes" stands although the read after it fails; with nothing read, the answer is no.
  for (const auto& [input, confirmed] : std::vector<std::pair<std::string, bool>>{{"yes", true}, {"", false}}) {
    RunHarness h;
    App app = newApp(h.options());
    app.stdIn = std::make_shared<BrokenReader>(input);
    EXPECT_EQ(!app.askToConfirm("go?"), confirmed) << input;
  }
}

TEST(ConfirmTest, ABufferedStdinKeepsTheNextLine) {
  RunHarness h;
  App app = newApp(h.options());
  auto source = std::make_shared<base::StringReader>("y\nrest\n");
  // The buffer reads from source, which must outlive it. askToConfirm has to use this buffer
  // directly, since a second one on top could swallow "rest\n".
  auto buffered = std::make_shared<base::BufferedReader>(*source);
  app.stdIn = buffered;
  EXPECT_FALSE(app.askToConfirm("go?"));
  std::string line;
  ASSERT_TRUE(buffered->readLine(line));
  EXPECT_EQ(line, "rest\n");
}

}  // namespace
}  // namespace velkin::cli
