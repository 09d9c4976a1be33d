// The workspace category a piece of work shows, its name, and a category's place in its workspace's
// list. These fragments declare their own aliases, all starting ctg_ (ctg_c, ctg_w, ctg_p, ctg_k,
// ctg_g, ctg_r, ctg_n, ctg_o, ctg_ow); a row alias or actor handed to them never names one.
#pragma once

#include <string>
#include <string_view>

namespace velkin::store {

// The alias, once it and the actor name no ctg_ alias (in any case) and it is a row alias.
std::string categoryAlias(std::string_view alias, std::string_view actor);
// Id of the category when it is live or private and the actor reads it, else NULL.
std::string categoryLive(std::string_view id, std::string_view actor);
// Id of the category the work shows: task, project, routine, routine_step or goal; another panics.
std::string categoryShown(std::string_view kind, std::string_view a, std::string_view actor);
std::string categoryNameShown(std::string_view kind, std::string_view a, std::string_view actor);
// FROM clause of the live categories of a workspace that the actor reads (alias ctg_o).
std::string categoriesCounted(std::string_view workspace, std::string_view actor);
// 1-based place of a live category among those, a smallint; NULL when archived.
std::string categoryPlace(std::string_view a, std::string_view actor);

}  // namespace velkin::store
