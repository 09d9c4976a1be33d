#include "tooldocs/tool_docs.h"

namespace velkin::tooldocs {

// The other 62 texts are not written yet.
std::span<const ToolDoc> secondToolDocs() { return {}; }

}  // namespace velkin::tooldocs
