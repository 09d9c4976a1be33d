// In-process runs of the command line for tests: captured streams and a fake environment.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/process/context.h"
#include "base/fault/fault.h"
#include "base/process/stream.h"
#include "cli/frame/options.h"
#include "cli/dispatch/run.h"
#include "startup/startup.h"

namespace velkin::cli {

struct RunHarness {
  std::map<std::string, std::string> env;
  std::string input;
  std::shared_ptr<base::StringWriter> out = std::make_shared<base::StringWriter>();
  std::shared_ptr<base::StringWriter> err = std::make_shared<base::StringWriter>();

  Options options() const {
    Options o;
    o.Stdout = out;
    o.Stderr = err;
    o.Stdin = std::make_shared<base::StringReader>(input);
    o.Getenv = [vars = env](const std::string& name) {
      auto it = vars.find(name);
      return it == vars.end() ? std::string() : it->second;
    };
    o.Version = "1.2.3";
    o.ClientID = "testclient0000000000000000000000";
    o.Issuer = "https://issuer.test/";
    // A run in a test never starts the system browser.
    o.OpenBrowser = [](const std::string&) { return base::makeFault(base::FaultKind::Generic, "no browser in tests"); };
    return o;
  }

  int run(const std::vector<std::string>& args) const {
    startup::buildCatalogues();
    return Run(base::Context::background(), args, options());
  }

  std::string stdoutText() const { return out->str(); }
  std::string stderrText() const { return err->str(); }
};

// The lines of a text, each without its line feed.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    if (lf == std::string::npos) lf = text.size();
    lines.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  return lines;
}

}  // namespace velkin::cli
