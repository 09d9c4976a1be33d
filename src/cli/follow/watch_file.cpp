/*
 * Reads watch targets from a JSON file, giving every failure the same usage error, whether in
 * opening, size, parsing or count.
 */
#include "cli/follow/watch_file.h"

#include "base/files/files.h"
#include "records/json_field.h"

namespace velkin::cli {

Error watchFileUsage() {
  return usageError("use repeated --watch targets or --watch-file with a readable JSON array of 1 to 20 targets");
}

Result readWatchFile(const std::string& path, std::vector<std::string>& targets) {
  auto file = base::openForReading(path, true);
  if (!file) return watchFileUsage();
  auto status = base::statHandle(file->get(), path);
  if (!status || status->size > static_cast<int64_t>(watchFileLimit)) return watchFileUsage();
  // Asks for one byte over the limit, so a file that grew after the size check is refused and not
  // cut short.
  auto content = base::readAtMost(file->get(), watchFileLimit + 1, path);
  if (!content || content->size() > watchFileLimit) return watchFileUsage();
  auto parsed = json::parse(content.value());
  if (!parsed || !parsed.value->isArray()) return watchFileUsage();
  std::vector<std::string> list;
  if (!core::jsonfield::textList(*parsed.value, list)) return watchFileUsage();
  if (list.empty() || list.size() > watchTargetsMax) return watchFileUsage();
  // Assigned only after every check, so a failed read leaves the caller's targets unchanged.
  targets = std::move(list);
  return std::nullopt;
}

}  // namespace velkin::cli
