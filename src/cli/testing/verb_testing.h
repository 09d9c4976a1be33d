// Test helpers for running verbs in-process: an application over captured streams.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/process/stream.h"
#include "cli/frame/app.h"
#include "cli/frame/options.h"

namespace velkin::cli {

// Standard input that says it is a terminal.
class terminalReader : public base::StringReader {
 public:
  using base::StringReader::StringReader;
  std::optional<bool> terminal() const override { return true; }
};

// An application reading `in`, writing into out and err, with an empty environment.
inline App testApp(std::shared_ptr<base::Reader> in, std::shared_ptr<base::StringWriter> out = nullptr,
                   std::shared_ptr<base::StringWriter> err = nullptr) {
  Options o;
  o.Stdout = out ? std::move(out) : std::make_shared<base::StringWriter>();
  o.Stderr = err ? std::move(err) : std::make_shared<base::StringWriter>();
  o.Stdin = std::move(in);
  o.Getenv = [](const std::string&) { return std::string(); };
  return newApp(std::move(o));
}

}  // namespace velkin::cli
