// Builds the store catalogue once, at start-up: the guards' patterns first, then every value in
// order, each added to the registry. Panics ("core: ...") on a failed check. Later calls do nothing.
#pragma once

namespace velkin::store {

void buildStore();

}  // namespace velkin::store
