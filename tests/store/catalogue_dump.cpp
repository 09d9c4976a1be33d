// Prints the store catalogue's registry, one JSON object a line:
// {"name":...,"key":...,"kind":...,"text":...,"sql":...}, key and sql null where there is none.
#include <cstdio>
#include <iostream>
#include <string>

#include "base/json/json.h"
#include "base/panic/panic.h"
#include "store/registry/registry.h"
#include "store_build_testing.h"

int main() {
  using namespace velkin;
  try {
    store::testing::buildStoreAfterMail();
  } catch (const base::Panic& p) {
    std::fprintf(stderr, "%s\n", p.what());
    return 2;
  }
  std::string line;
  for (const store::CatalogueValue& v : store::catalogueValues()) {
    json::Object o = json::Object::record();
    o.set("name", v.name);
    o.set("key", v.key ? json::Value(*v.key) : json::Value());
    o.set("kind", std::string(store::kindName(v.kind)));
    o.set("text", v.text);
    auto sql = store::checkingSQL(v);
    o.set("sql", sql ? json::Value(*sql) : json::Value());
    line.clear();
    json::write(line, json::Value(std::move(o)));
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
