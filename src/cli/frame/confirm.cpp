#include "base/text/text.h"
#include "cli/frame/app.h"

namespace velkin::cli {

namespace {

// One line of the reader, through a buffer of at least 4096 bytes; a read failure ends the line.
std::string readAnswer(base::Reader& in) {
  std::string line;
  auto* buffered = dynamic_cast<base::BufferedReader*>(&in);
  if (buffered && buffered->bufferSize() >= base::BufferedReader::defaultSize) {
    buffered->readLine(line);
  } else {
    base::BufferedReader once(in);
    once.readLine(line);
  }
  return line;
}

}  // namespace

Result App::askToConfirm(std::string_view question) {
  std::string ask = "velkin: ";
  ask += question;
  ask += " [y/N] ";
  stdErr->write(ask);
  std::string answer = readAnswer(*stdIn);
  stdErr->write("\n");
  std::string word = text::toLower(text::trimSpace(answer));
  if (word == "y" || word == "yes") return std::nullopt;
  Error e;
  e.exit = 1;
  e.code = "canceled";
  e.message = "not confirmed: nothing was sent, so nothing was forgotten";
  return e;
}

}  // namespace velkin::cli
