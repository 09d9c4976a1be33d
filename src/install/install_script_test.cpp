/*
 * Runs the composed install script under real shells against test servers and compares its exit
 * status, its output and the files it leaves. The suite shares one certificate, while SetUp gives
 * each test a scratch folder, a PATH folder of chosen tools and a Distribution with stub archives
 * and their checksums. A test changes one of these through bin_, archives_, http_ or env_ and
 * calls run, which reads env_ at that moment. New bytes in archives_ reach the script only after
 * publish. The parameter is the shell, so each TEST_P runs once per shell.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "build_config.h"
#include "install/cli_install.h"
#include "install/script_run_testing.h"

namespace velkin::install {
namespace {

using namespace testing;
using base::testing::TempDir;
namespace fs = std::filesystem;

// words is the shell's command line, program first. name ends up in the test's name, where gtest
// allows only letters, digits and underscores.
struct shellCase {
  const char* name;
  std::vector<std::string> words;
};

// gtest finds this by argument-dependent lookup and prints the name in a failure, not the bytes of
// the struct.
void PrintTo(const shellCase& c, std::ostream* os) { *os << c.name; }

// Reports no version; expectNothingInstalled looks for exactly this text.
const std::string oldProgram = "#!/bin/sh\necho old\n";

// Names of everything in a folder.
std::set<std::string> entries(const std::string& dir) {
  std::set<std::string> names;
  // directory_iterator throws on a missing folder, so one reads as empty here. A test that cares
  // whether the folder exists must ask for that separately.
  if (!fs::exists(dir)) return names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

class InstallScriptTest : public ::testing::TestWithParam<shellCase> {
 protected:
  static void SetUpTestSuite() {
    buildCliInstall();
    certs_ = new TempDir();
    // A certificate for 127.0.0.1 that curl and wget are told to trust.
    int rc = runProgram({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                         "-nodes", "-keyout", *certs_ / "key.pem", "-out", *certs_ / "cert.pem", "-days", "2", "-subj",
                         "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                        {"PATH=/usr/bin:/bin"});
    ASSERT_EQ(rc, 0) << "openssl could not make a test certificate";
    // The two wgets spell the setting differently, with an underscore and with a hyphen, and each
    // has its own file; SetUp names them in WGETRC and WGET2RC, and gives curl the certificate
    // through CURL_CA_BUNDLE.
    writeText(*certs_ / "wgetrc", "ca_certificate = " + (*certs_ / "cert.pem") + "\n");
    writeText(*certs_ / "wget2rc", "ca-certificate = " + (*certs_ / "cert.pem") + "\n");
  }
  static void TearDownTestSuite() {
    delete certs_;
    certs_ = nullptr;
  }

  void SetUp() override {
    fs::create_directories(home());
    // The script makes its temporary folder under TMPDIR, so a folder of the test's own shows
    // whether cleanup left anything behind.
    fs::create_directories(tmp());
    bin_.link(scriptTools);
    // The only downloader on PATH unless a test changes it: once curl is removed, the script finds
    // none.
    bin_.link({"curl"});
    // The script sees this platform whatever machine the tests run on.
    bin_.uname("Linux", "x86_64");
    for (const auto& p : platforms) {
      // Windows gets a zip, which the script names but does not download, so it needs no stub.
      if (p.os == "windows") continue;
      std::string stub = scratch_ / ("stub-" + std::string(p.os) + "-" + std::string(p.arch));
      // Each stub's version names its platform, so the line "Installed velkin 9.8.7 linux/amd64"
      // also tells which archive was taken.
      writeProgram(stub, stubProgram("9.8.7 " + std::string(p.os) + "/" + std::string(p.arch)));
      archives_[archiveName(p.os, p.arch)] = archiveOf(scratch_, stub);
    }
    // Has to follow the loop, since the checksum list is made from what archives_ holds now.
    publish(http_);
    writeText(scriptPath(), installScript());
    // PATH leads only to bin_, so removing a tool there takes it away from the script. The target
    // folder is not on it, which is why a default run ends with the advice in notOnPath.
    env_ = {{"PATH", bin_.path()},
            {"HOME", home()},
            {"TMPDIR", tmp()},
            {"VELKIN_INSTALL_BASE", http_.url("/cli")},
            {"CURL_CA_BUNDLE", *certs_ / "cert.pem"},
            {"WGETRC", *certs_ / "wgetrc"},
            {"WGET2RC", *certs_ / "wget2rc"}};
  }

  // Must give the same name the script builds as velkin_${os}_${arch}.tar.gz.
  static std::string archiveName(std::string_view os, std::string_view arch) {
    return "velkin_" + std::string(os) + "_" + std::string(arch) + ".tar.gz";
  }
  std::string sums() const {
    std::string text;
    // The layout the script looks for: 64 lower-case hex digits, two blanks and the name.
    for (const auto& [name, bytes] : archives_) text += sha256Hex(bytes) + "  " + name + "\n";
    return text;
  }
  // Makes the list from the very bytes it serves, so the two agree until a test serves something
  // else at one of these paths.
  void publish(Distribution& d) {
    for (const auto& [name, bytes] : archives_) d.serve("/cli/" + name, bytes);
    d.serve("/cli/SHA256SUMS", sums());
  }

  std::string home() const { return scratch_ / "home"; }
  std::string tmp() const { return scratch_ / "tmp"; }
  std::string target() const { return home() + "/.local/bin"; }
  std::string scriptPath() const { return scratch_ / "install.sh"; }

  void placeOldProgram() {
    fs::create_directories(target());
    writeProgram(target() + "/velkin", oldProgram);
  }

  std::vector<std::string> environment() const {
    std::vector<std::string> env;
    // An entry without a value is left out, so the script finds the variable unset and not empty.
    for (const auto& [k, v] : env_)
      if (v) env.push_back(k + "=" + *v);
    return env;
  }
  // Builds the environment anew for each run, so a change to env_ between two runs counts for the
  // second.
  scriptRun run() { return runScript(GetParam().words, scriptPath(), environment(), scratch_); }

  // The one downloader on PATH: curl, wget, or GNU Wget2 installed as wget.
  void useDownloader(const std::string& tool) {
    // Both names go first: the script takes curl whenever it finds it, and wget2 is put under the
    // name wget.
    bin_.remove("curl");
    bin_.remove("wget");
    if (tool == "wget2")
      bin_.linkAs("wget", "/usr/bin/wget2");
    else
      bin_.link({tool});
  }

  // The old program is still there as it was, nothing is staged beside it, and the temporary
  // folder is gone.
  void expectNothingInstalled() {
    // Needs placeOldProgram before the run, as it compares with that program's text.
    EXPECT_EQ(readText(target() + "/velkin"), oldProgram);
    EXPECT_EQ(entries(target()), std::set<std::string>{"velkin"});
    EXPECT_EQ(entries(tmp()), std::set<std::string>{});
  }

  std::string installedLine(const std::string& version) const {
    return "Installed velkin " + version + " to " + target() + "/velkin\n";
  }
  // $PATH stays unexpanded here: the script prints a line for the user to paste, and their shell
  // is to expand it.
  std::string notOnPath() const {
    return "\n" + target() +
           " is not on your PATH. Add this line to your shell's profile (~/.zshrc, ~/.bashrc or ~/.profile), then "
           "open a new terminal:\n  export PATH=\"" + target() + ":$PATH\"\n";
  }

  static TempDir* certs_;
  TempDir scratch_;
  // Members are built in the order they are declared, so scratch_ has to stand above bin_, which
  // lies inside it.
  ProgramFolder bin_{scratch_ / "bin"};
  Distribution http_;
  std::map<std::string, std::string> archives_;
  // std::nullopt unsets a variable, an empty string sets it to nothing;
  // UnsetsEachRetiredVariableAndNamesIt uses the second.
  std::map<std::string, std::optional<std::string>> env_;
};

TempDir* InstallScriptTest::certs_ = nullptr;

TEST_P(InstallScriptTest, InstallsOverTheOldProgram) {
  placeOldProgram();
  scriptRun r = run();
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out, "Downloading velkin_linux_amd64.tar.gz\n" + installedLine("9.8.7 linux/amd64") + notOnPath() +
                       "\nNext: velkin login\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(readText(target() + "/velkin"), stubProgram("9.8.7 linux/amd64"));
  // The script's chmod gives this mode: mktemp makes the staged file readable and writable by its
  // owner alone, and cp into an existing file keeps the mode it has.
  EXPECT_EQ(base::testing::modeOf(target() + "/velkin"), 0755u);
  EXPECT_EQ(entries(target()), std::set<std::string>{"velkin"});
  EXPECT_EQ(entries(tmp()), std::set<std::string>{});
}

TEST_P(InstallScriptTest, CreatesTheFolderAndKeepsQuietWhenItIsOnPath) {
  // The setting and the PATH entry both end in a slash. The script strips it from the folder and
  // accepts the PATH entry with or without it. A shell may then find the program as
  // deeper//velkin, which must not be reported as another velkin.
  env_["VELKIN_INSTALL_DIR"] = scratch_ / "new/deeper/";
  env_["PATH"] = bin_.path() + ":" + (scratch_ / "new/deeper") + "/";
  scriptRun r = run();
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out, "Downloading velkin_linux_amd64.tar.gz\nInstalled velkin 9.8.7 linux/amd64 to " +
                       (scratch_ / "new/deeper") + "/velkin\n\nNext: velkin login\n");
}

TEST_P(InstallScriptTest, NamesAnotherVelkinThatComesFirst) {
  std::string other = scratch_ / "other";
  fs::create_directories(other);
  writeProgram(other + "/velkin", oldProgram);
  // target() is on PATH too, only later, so the message about another velkin appears without the
  // advice to extend PATH.
  env_["PATH"] = other + ":" + bin_.path() + ":" + target();
  scriptRun r = run();
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out, "Downloading velkin_linux_amd64.tar.gz\n" + installedLine("9.8.7 linux/amd64") +
                       "\nAnother velkin at " + other + "/velkin comes first on your PATH, so the shell runs it: "
                       "remove it, or put " + target() + " before its folder on your PATH.\n\nNext: velkin login\n");
}

TEST_P(InstallScriptTest, ChecksumsMustMatchExactly) {
  const std::string name = "velkin_linux_amd64.tar.gz";
  const std::string digest = sha256Hex(archives_[name]);
  const std::string noLine = "velkin install: SHA256SUMS has no checksum for " + name +
                             " (a release may have just happened): run the line again; nothing was installed\n";
  const std::string differs = "velkin install: the checksum of " + name +
                              " does not match SHA256SUMS (a release may have just happened): run the line again; "
                              "nothing was installed\n";
  std::string upper = digest;
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct sumsCase {
    const char* name;
    std::string sums;
    std::string err;
  };
  // The script strips two blanks and the archive's name, taken literally, from the end of each
  // line, and wants exactly 64 lower-case hex digits to remain. An "X" for the dot, a longer name,
  // one blank, a "*" or a carriage return leaves the line unstripped. The short digest is stripped
  // but has 63 digits, and the capitals fail on the digit check. Only the last two cases reach the
  // comparison: the search stops at the first well-formed line, so the right digest on the second
  // line is not read.
  const std::vector<sumsCase> cases = {
      {"no line for the archive", sha256Hex(archives_["velkin_linux_arm64.tar.gz"]) + "  velkin_linux_arm64.tar.gz\n",
       noLine},
      {"empty list", "", noLine},
      {"a dot that is any character", digest + "  velkin_linux_amd64Xtar.gz\n", noLine},
      {"a longer name", digest + "  velkin_linux_amd64.tar.gz.sig\n", noLine},
      {"a name ending in the archive's", digest + "  old-velkin_linux_amd64.tar.gz\n", noLine},
      {"one blank", digest + " velkin_linux_amd64.tar.gz\n", noLine},
      {"binary mark", digest + " *velkin_linux_amd64.tar.gz\n", noLine},
      {"capital digits", upper + "  " + name + "\n", noLine},
      {"carriage return", digest + "  " + name + "\r\n", noLine},
      {"short digest", digest.substr(1) + "  " + name + "\n", noLine},
      {"another digest", std::string(64, '0') + "  " + name + "\n", differs},
      {"first exact line counts", std::string(64, 'a') + "  " + name + "\n" + digest + "  " + name + "\n", differs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Put back for each case, so one that did install something cannot spoil those after it.
    placeOldProgram();
    http_.serve("/cli/SHA256SUMS", c.sums);
    scriptRun r = run();
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, c.err);
    expectNothingInstalled();
  }
}

TEST_P(InstallScriptTest, ChecksumWithoutATrailingLineBreak) {
  const std::string name = "velkin_linux_amd64.tar.gz";
  // read reports failure on a last line without a line break even though it has filled the
  // variable. The script's extra test for a non-empty line is what keeps this one.
  http_.serve("/cli/SHA256SUMS", sha256Hex(archives_[name]) + "  " + name);
  scriptRun r = run();
  EXPECT_EQ(r.exit, 0) << r.err;
}

TEST_P(InstallScriptTest, RefusesAFolderWhereTheProgramGoes) {
  std::string linked = scratch_ / "elsewhere";
  fs::create_directories(linked);
  // The script's -d test follows links, so both forms are refused. mv given a folder as its target
  // would put the program inside it and replace nothing.
  for (bool viaLink : {false, true}) {
    SCOPED_TRACE(viaLink ? "a link to a folder" : "a folder");
    fs::remove_all(target());
    fs::create_directories(target());
    if (viaLink)
      fs::create_directory_symlink(linked, target() + "/velkin");
    else
      fs::create_directories(target() + "/velkin");
    scriptRun r = run();
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, "velkin install: " + target() + "/velkin is a folder; remove it or set VELKIN_INSTALL_DIR to "
                     "another folder; nothing was installed\n");
    EXPECT_EQ(entries(target()), std::set<std::string>{"velkin"});
    // Reads through the link in the second turn, so this also shows that nothing landed in the
    // folder behind it.
    EXPECT_EQ(entries(target() + "/velkin"), std::set<std::string>{});
    EXPECT_EQ(entries(tmp()), std::set<std::string>{});
  }
}

// A folder that appears at the program's place after the check, just before the move: the move
// lands inside it, and the script must not report an install.
TEST_P(InstallScriptTest, ChecksWhereTheMoveLanded) {
  bin_.remove("mv");
  // The script calls mv -f with the staged file and the target, so $3 is the target's path. The
  // shim makes a folder there and hands over to the real mv.
  bin_.shim("mv", "#!/bin/sh\nmkdir \"$3\"\nexec /bin/mv \"$@\"\n");
  scriptRun r = run();
  EXPECT_EQ(r.exit, 1);
  EXPECT_EQ(r.err, "velkin install: cannot replace " + target() + "/velkin\n");
  EXPECT_EQ(r.out.find("Installed"), std::string::npos) << r.out;
  EXPECT_EQ(entries(target()), std::set<std::string>{"velkin"});
  // The script removes the misplaced file by its staged name and leaves the folder alone, so the
  // shim's folder is still there, empty.
  EXPECT_EQ(entries(target() + "/velkin"), std::set<std::string>{});
}

TEST_P(InstallScriptTest, StagesUnderAFreshNameInTheTargetFolder) {
  // The new program tells where it ran from during the trial run.
  std::string seen = scratch_ / "trial-path";
  std::string stub = scratch_ / "stub-where";
  // $0 is the path the script started the program by. The version line after it lets the trial run
  // succeed, so the install goes on to the end.
  writeProgram(stub, "#!/bin/sh\nprintf '%s' \"$0\" > '" + seen + "'\necho '{\"version\": \"1.0\"}'\n");
  archives_["velkin_linux_amd64.tar.gz"] = archiveOf(scratch_, stub);
  publish(http_);
  placeOldProgram();
  scriptRun r = run();
  ASSERT_EQ(r.exit, 0) << r.err;
  std::string staged = readText(seen);
  std::string prefix = target() + "/.velkin.new.";
  ASSERT_EQ(staged.substr(0, prefix.size()), prefix);
  std::string suffix = staged.substr(prefix.size());
  // The script's mktemp template ends in six X.
  EXPECT_EQ(suffix.size(), 6u);
  // Six random characters out of 62 letters and digits are all digits about once in 57,000 runs.
  EXPECT_NE(suffix.find_first_not_of("0123456789"), std::string::npos) << "a process number is a guessable name";
  EXPECT_FALSE(fs::exists(staged));
  EXPECT_EQ(entries(target()), std::set<std::string>{"velkin"});
}

TEST_P(InstallScriptTest, TrialRunFailures) {
  struct trialCase {
    const char* name;
    std::string program;
    std::string err;
  };
  const std::string longLine(400, 'x');
  // Error output whose 300th character is a multi-byte one, or whose bytes run out inside a character.
  auto after = [](size_t ascii, const std::string& characters) {
    // "tail" shows up in the message only when the whole text has fewer than 300 characters.
    return "#!/bin/sh\nprintf '" + std::string(ascii, 'y') + characters + "tail' >&2\nexit 1\n";
  };
  auto repeat = [](const std::string& character, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += character;
    return text;
  };
  auto keeps = [](const std::string& kept) {
    return "velkin install: the downloaded velkin did not run: " + kept + "; nothing was installed\n";
  };
  const std::string e2 = "\xc3\xa9", e3 = "\xe2\x82\xac", e4 = "\xf0\x9f\x98\x80";
  // The script cuts the error text to 1200 bytes, enough for 300 characters of four bytes, and
  // then to 300 characters. 400 four-byte characters are 1600 bytes, and the byte cut leaves
  // exactly 300 of them. One "y" and 400 two-byte characters fit the byte bound, and the character
  // cut keeps the "y" and 299. One "y", 200 three-byte characters and "tail" make 205 and stay
  // whole. Line breaks inside the text become blanks. A version of 3 has no quote after the colon,
  // so the script finds none.
  const std::vector<trialCase> cases = {
      {"two-byte character as the 300th", after(299, e2), keeps(std::string(299, 'y') + e2)},
      {"three-byte character as the 300th", after(299, e3), keeps(std::string(299, 'y') + e3)},
      {"four-byte character as the 300th", after(299, e4), keeps(std::string(299, 'y') + e4)},
      {"two-byte character as the 301st", after(300, e2), keeps(std::string(300, 'y'))},
      {"two-byte characters throughout", after(1, repeat(e2, 400)), keeps("y" + repeat(e2, 299))},
      {"four-byte characters throughout", after(0, repeat(e4, 400)), keeps(repeat(e4, 300))},
      {"fewer than 300 characters", after(1, repeat(e3, 200)), keeps("y" + repeat(e3, 200) + "tail")},
      {"fails with two lines", "#!/bin/sh\nprintf 'boom\\nsecond line\\n' >&2\nexit 3\n",
       "velkin install: the downloaded velkin did not run: boom second line; nothing was installed\n"},
      {"fails with a long message", "#!/bin/sh\necho " + longLine + " >&2\nexit 1\n",
       "velkin install: the downloaded velkin did not run: " + longLine.substr(0, 300) + "; nothing was installed\n"},
      {"reports no version", "#!/bin/sh\necho '{\"name\":\"velkin\"}'\n",
       "velkin install: the downloaded velkin did not report its version; nothing was installed\n"},
      {"reports a version that is no text", "#!/bin/sh\necho '{\"version\":3}'\n",
       "velkin install: the downloaded velkin did not report its version; nothing was installed\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string stub = scratch_ / "stub-trial";
    writeProgram(stub, c.program);
    archives_["velkin_linux_amd64.tar.gz"] = archiveOf(scratch_, stub);
    // Lists the new archive's checksum as well, so the run gets past that check and fails in the
    // trial run.
    publish(http_);
    placeOldProgram();
    scriptRun r = run();
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, c.err);
    expectNothingInstalled();
  }
}

TEST_P(InstallScriptTest, ReadsTheFirstVersionOfAPrettyAnswer) {
  std::string stub = scratch_ / "stub-pretty";
  // The script strips the blanks after the colon one by one and stops at the first line with a
  // quoted version, so the nested "9" further down is not read.
  writeProgram(stub, "#!/bin/sh\nprintf '{\\n  \"name\": \"velkin\",\\n  \"version\":   \"2.0.1\",\\n  \"x\": "
                     "{\"version\": \"9\"}\\n}\\n'\n");
  archives_["velkin_linux_amd64.tar.gz"] = archiveOf(scratch_, stub);
  publish(http_);
  scriptRun r = run();
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_NE(r.out.find(installedLine("2.0.1")), std::string::npos) << r.out;
}

TEST_P(InstallScriptTest, UnsetsEachRetiredVariableAndNamesIt) {
  // In the order of the script's own loop, since the advice lists them in that order.
  const std::vector<std::string> names = {"PELGRA_ACCESS_TOKEN", "PELGRA_CONFIG_DIR",      "PELGRA_DEBUG",
                                          "PELGRA_ENDPOINT",     "PELGRA_OAUTH_CLIENT_ID", "PELGRA_WORK_SESSION"};
  auto advice = [](const std::string& list) {
    // Each name in list brings its own leading blank, as in the script, so none stands after
    // "unset" here.
    return "\nvelkin refuses to run while an old variable name is set: unset" + list +
           " and remove it from your shell's profile.\n\nNext: velkin login\n";
  };
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    env_[name] = "old value";
    scriptRun r = run();
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(r.out.ends_with(advice(" " + name))) << r.out;
    // Taken out again, so the next run names its own variable alone.
    env_.erase(name);
  }
  std::string all;
  for (const auto& name : names) {
    env_[name] = "1";
    all += " " + name;
  }
  env_["PELGRA_DEBUG"] = "";  // set but empty: not in the way, not named
  // 13 is the length of the name with its leading blank.
  all.erase(all.find(" PELGRA_DEBUG"), 13);
  scriptRun r = run();
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_TRUE(r.out.ends_with(advice(all))) << r.out;
}

TEST_P(InstallScriptTest, PicksTheArchiveOfThePlatform) {
  struct platformCase {
    std::string system, machine;
    std::optional<std::string> sysctl;  // the shim's script; none: no sysctl on PATH
    std::string installs;
  };
  // The script calls sysctl -n with the key, so the key is the shim's $2.
  const std::string translated = "#!/bin/sh\n[ \"$2\" = sysctl.proc_translated ] && echo 1\n";
  const std::string native = "#!/bin/sh\n[ \"$2\" = sysctl.proc_translated ] && echo 0\n";
  // The script drops the error text and turns the failure into an empty answer, so the processor
  // stays amd64 and nothing reaches its error output.
  const std::string noKey = "#!/bin/sh\necho \"sysctl: unknown oid '$2'\" >&2\nexit 1\n";
  // The script asks sysctl only on Darwin with an amd64 processor, so Linux stays amd64 even where
  // the shim answers 1.
  const std::vector<platformCase> cases = {
      {"Darwin", "arm64", std::nullopt, "darwin/arm64"},
      {"Darwin", "x86_64", std::nullopt, "darwin/amd64"},
      {"Darwin", "x86_64", translated, "darwin/arm64"},
      {"Darwin", "x86_64", native, "darwin/amd64"},
      {"Darwin", "x86_64", noKey, "darwin/amd64"},
      {"Linux", "x86_64", translated, "linux/amd64"},
      {"Linux", "amd64", std::nullopt, "linux/amd64"},
      {"Linux", "aarch64", std::nullopt, "linux/arm64"},
      {"Linux", "arm64", std::nullopt, "linux/arm64"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system + " " + c.machine + (c.sysctl ? " with sysctl" : ""));
    bin_.uname(c.system, c.machine);
    // Otherwise the shim of the case before would answer in this one.
    bin_.remove("sysctl");
    if (c.sysctl) bin_.shim("sysctl", *c.sysctl);
    scriptRun r = run();
    ASSERT_EQ(r.exit, 0) << r.err;
    std::string os = c.installs.substr(0, c.installs.find('/')), arch = c.installs.substr(c.installs.find('/') + 1);
    // Compares the first two lines only: the inner find gives the end of line one, the outer one
    // the end of line two, and the last + 1 keeps its line break. The PATH advice follows after
    // that.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n', r.out.find('\n') + 1) + 1),
              "Downloading " + archiveName(os, arch) + "\n" + installedLine("9.8.7 " + c.installs));
    EXPECT_EQ(r.err, "");
  }
}

TEST_P(InstallScriptTest, WindowsShellsGetTheZipsAddress) {
  // The first three carry more after the name, which the script's trailing "*" matches; Windows_NT
  // has to match whole.
  for (std::string system : {"MINGW64_NT-10.0-19045", "MSYS_NT-10.0", "CYGWIN_NT-10.0", "Windows_NT"}) {
    SCOPED_TRACE(system);
    bin_.uname(system, "x86_64");
    scriptRun r = run();
    EXPECT_EQ(r.exit, 0);
    std::string base = http_.url("/cli");
    EXPECT_EQ(r.out, "On Windows, download the zip, unzip it and put velkin.exe in a folder on your PATH:\n  " + base +
                         "/velkin_windows_amd64.zip\nIts checksum is in " + base + "/SHA256SUMS.\n");
    // The script leaves this branch with status 0 before it chooses or creates a target folder.
    EXPECT_FALSE(fs::exists(target()));
  }
}

TEST_P(InstallScriptTest, RefusesOtherSystemsAndProcessors) {
  struct refusalCase {
    std::string system, machine, err;
  };
  const std::vector<refusalCase> cases = {
      {"FreeBSD", "amd64", "this system (FreeBSD) is not supported; velkin is built for macOS, Linux and Windows"},
      {"Linux", "i686", "this processor (i686) is not supported; velkin is built for x86_64 and arm64"},
      {"Darwin", "ppc", "this processor (ppc) is not supported; velkin is built for x86_64 and arm64"},
  };
  for (const auto& c : cases) {
    bin_.uname(c.system, c.machine);
    scriptRun r = run();
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, "velkin install: " + c.err + "\n");
    // The platform is settled before the first download, so a refused one costs no request.
    EXPECT_EQ(http_.requests("/cli/SHA256SUMS"), 0);
  }
}

TEST_P(InstallScriptTest, HomeUnset) {
  env_["HOME"] = std::nullopt;
  scriptRun r = run();
  // The shell itself ends the script at ${HOME:?...} and chooses the status and the words before
  // the message, so the test asks only for a non-zero status and looks for the message inside the
  // output.
  EXPECT_NE(r.exit, 0);
  EXPECT_NE(r.err.find("HOME is not set; set VELKIN_INSTALL_DIR"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(http_.requests("/cli/velkin_linux_amd64.tar.gz"), 0);

  // The script looks at this setting first and reads HOME only without it.
  env_["VELKIN_INSTALL_DIR"] = scratch_ / "chosen";
  r = run();
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(readText(scratch_ / "chosen/velkin"), stubProgram("9.8.7 linux/amd64"));
}

TEST_P(InstallScriptTest, NeedsADownloaderAndADigest) {
  bin_.remove("curl");
  scriptRun r = run();
  EXPECT_EQ(r.exit, 1);
  EXPECT_EQ(r.err, "velkin install: neither curl nor wget is installed\n");

  bin_.link({"curl"});
  bin_.remove("sha256sum");
  placeOldProgram();
  r = run();
  EXPECT_EQ(r.exit, 1);
  // The digest tool is looked for after the download, so the archive is already in the temporary
  // folder; it is given up without being unpacked.
  EXPECT_EQ(r.err, "velkin install: neither sha256sum nor shasum is installed, so the download cannot be checked\n");
  expectNothingInstalled();
}

TEST_P(InstallScriptTest, MissingArchive) {
  http_.serve("/cli/velkin_linux_amd64.tar.gz", "");
  Distribution empty;
  // The closing slash must not double: the script strips it, and the address in the message has a
  // single one.
  env_["VELKIN_INSTALL_BASE"] = empty.url("/cli/");
  placeOldProgram();
  scriptRun r = run();
  EXPECT_EQ(r.exit, 1);
  EXPECT_EQ(r.err, "velkin install: cannot download " + empty.url("/cli/velkin_linux_amd64.tar.gz") + "\n");
  expectNothingInstalled();
}

// Over HTTPS: each downloader (wget 1.x and wget2 write different logs) installs, follows a
// redirect that stays on https, and refuses one that leaves it, with the old program untouched.
TEST_P(InstallScriptTest, HttpsBaseStaysOnHttps) {
  // Two servers with one certificate, so a redirect between them changes the server but not the
  // scheme.
  Distribution secure(*certs_ / "cert.pem", *certs_ / "key.pem");
  Distribution mirror(*certs_ / "cert.pem", *certs_ / "key.pem");
  publish(secure);
  publish(mirror);
  env_["VELKIN_INSTALL_BASE"] = secure.url("/cli");
  const std::string archive = "/cli/velkin_linux_amd64.tar.gz";
  for (const std::string tool : {"curl", "wget", "wget2"}) {
    SCOPED_TRACE(tool);
    useDownloader(tool);
    placeOldProgram();

    // Serves the archive itself again, where the tool before left a redirect.
    publish(secure);
    scriptRun r = run();
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(readText(target() + "/velkin"), stubProgram("9.8.7 linux/amd64"));

    placeOldProgram();
    secure.redirect(archive, mirror.url(archive));
    r = run();
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(readText(target() + "/velkin"), stubProgram("9.8.7 linux/amd64"));

    placeOldProgram();
    // The http server holds the same archive, so its checksum would match and the scheme alone can
    // be the reason to refuse.
    secure.redirect(archive, http_.url(archive));
    int before = http_.requests(archive);
    r = run();
    EXPECT_EQ(r.exit, 1);
    std::string refused = "velkin install: cannot download " + secure.url(archive);
    // curl refuses the address itself under --proto '=https' and just fails. wget follows the
    // redirect, and the script finds it in the log afterwards.
    if (tool != "curl") refused += ": it was redirected off https";
    EXPECT_EQ(r.err, refused + "\n");
    expectNothingInstalled();
    if (tool == "curl") {
      // Not asked of wget, which has already fetched the http address by the time its log is read.
      EXPECT_EQ(http_.requests(archive), before) << "curl never asks the http address";
    }
  }
}

// A signal in the middle of a download: a hang-up sent to the whole job as a terminal sends it, an
// interrupt, or a termination of the shell alone. The script ends at once with status 1, the
// download stops with it, nothing is installed and nothing is left behind, in the caller's folder
// (where wget 1.x puts a wget-log on a hang-up) either.
TEST_P(InstallScriptTest, ASignalDuringADownloadEndsTheScriptAtOnce) {
  using namespace std::chrono_literals;
  struct signalCase {
    const char* name;
    std::string tool;
    int signal;
    // true signals the whole process group, false only the shell, which then has to stop the
    // downloader itself in cleanup.
    bool wholeJob;
  };
  const std::vector<signalCase> cases = {
      {"hang-up, wget", "wget", SIGHUP, true},
      {"hang-up, wget2", "wget2", SIGHUP, true},
      {"hang-up, curl", "curl", SIGHUP, true},
      {"interrupt, wget", "wget", SIGINT, true},
      {"termination of the shell, curl", "curl", SIGTERM, false},
      {"termination of the shell, wget", "wget", SIGTERM, false},
  };
  const std::string archive = "/cli/velkin_linux_amd64.tar.gz";
  // The signal must meet a download that is still running.
  http_.trickle(archive);
  const std::string caller = scratch_ / "caller";
  fs::create_directories(caller);
  std::vector<std::string> words = GetParam().words;
  // Makes the shell read its commands from standard input, as in curl ... | sh.
  words.push_back("-s");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    useDownloader(c.tool);
    placeOldProgram();
    // The server counts over all cases, so only a rise above this shows that the present job has
    // asked for the archive.
    const int before = http_.requests(archive);
    // The signals below go to -job, so the shell has to lead a process group of its own.
    const pid_t job = startProgram(words, environment(), scriptPath(), scratch_ / "run.out", scratch_ / "run.err",
                                   true, caller);
    // Whatever happens, nothing of the job outlives the case.
    struct reaper {
      pid_t job;
      // Set once waitpid has collected the shell. When an ASSERT leaves the loop body before that,
      // the destructor kills the group and collects the shell itself.
      bool reaped = false;
      ~reaper() {
        ::kill(-job, SIGKILL);
        if (!reaped) ::waitpid(job, nullptr, 0);
      }
    } guard{job};
    auto waitUntil = [](auto done, std::chrono::seconds limit) {
      // Asks done before it looks at the clock, so a condition met during the last sleep still
      // counts.
      for (auto end = std::chrono::steady_clock::now() + limit; !done();) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
      }
      return true;
    };
    ASSERT_TRUE(waitUntil([&] { return http_.requests(archive) > before; }, 20s)) << readText(scratch_ / "run.err");
    std::this_thread::sleep_for(200ms);  // the body is on its way
    ::kill(c.wholeJob ? -job : job, c.signal);
    int status = 0;
    // With WNOHANG waitpid returns 0 while the shell still runs, and the polling goes on. The
    // limit catches a script that sits out the slow download before it acts on the signal.
    ASSERT_TRUE(waitUntil([&] { return ::waitpid(job, &status, WNOHANG) == job; }, 15s))
        << "the script waits for the download to end";
    guard.reaped = true;
    EXPECT_EQ(exitCode(status), 1) << readText(scratch_ / "run.err");
    // Signal 0 sends nothing and only tells whether the group still has a process. The shell is
    // already collected, so one that remains would be the downloader.
    EXPECT_TRUE(waitUntil([&] { return ::kill(-job, 0) != 0; }, 5s)) << "the download goes on after the script";
    expectNothingInstalled();
    EXPECT_EQ(entries(caller), std::set<std::string>{});
  }
}

// With a plain HTTP base (a test server), wget follows redirects as it does by default.
TEST_P(InstallScriptTest, HttpBaseWithWget) {
  bin_.remove("curl");
  bin_.link({"wget"});
  Distribution other;
  publish(other);
  const std::string archive = "/cli/velkin_linux_amd64.tar.gz";
  // With an http base the script does not read wget's log, so the redirect is followed freely. The
  // checksum list still comes from http_, and the archive has to match it.
  http_.redirect(archive, other.url(archive));
  scriptRun r = run();
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(readText(target() + "/velkin"), stubProgram("9.8.7 linux/amd64"));
}

// The real client as the downloaded program: its version answer is what the script reads, and the
// retired variables it refuses do not stop the trial run.
TEST_P(InstallScriptTest, InstallsTheRealClient) {
  archives_["velkin_linux_amd64.tar.gz"] = archiveOf(scratch_, VELKIN_BINARY);
  publish(http_);
  // The script notes the name, then unsets the variable before the trial run, so the client starts
  // and the advice still appears at the end.
  env_["PELGRA_ENDPOINT"] = "https://old.example";
  env_["VELKIN_CONFIG_DIR"] = scratch_ / "config";
  scriptRun r = run();
  ASSERT_EQ(r.exit, 0) << r.err;
  // The script prints the version the client reports about itself, which has to be that of this
  // build.
  EXPECT_NE(r.out.find(installedLine(build::version)), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("unset PELGRA_ENDPOINT and remove it"), std::string::npos) << r.out;
}

// The function at the end names each instance after its shell, so a failure reads as
// InstallsOverTheOldProgram/dash and one shell can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Shells, InstallScriptTest,
                         ::testing::Values(shellCase{"dash", {"/usr/bin/dash"}},
                                           shellCase{"bash_posix", {"/usr/bin/bash", "--posix"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstallScriptLint, ShellcheckPasses) {
  buildCliInstall();
  TempDir scratch;
  // Checks the composed script with its host filled in, which is the text a user's shell gets.
  writeText(scratch / "install.sh", installScript());
  // style is shellcheck's lowest level, so a finding of any level gives a non-zero status. Both
  // outputs go to one file, which the failure message prints.
  int rc = runProgram({"/usr/bin/shellcheck", "--shell=sh", "--severity=style", scratch / "install.sh"},
                      {"PATH=/usr/bin:/bin"}, "/dev/null", scratch / "out", scratch / "out");
  EXPECT_EQ(rc, 0) << readText(scratch / "out");
}

}  // namespace
}  // namespace velkin::install
