#pragma once
// Design ids that older save files may still hold, mapped to the ids the catalog uses now. The save
// migrator rewrites them on every load; the table only ever grows.
#include <map>
#include <string>

namespace Brimwell::Cosmetics {

// Old id -> current id; read-only.
const std::map<std::string, std::string, std::less<>>& RenamedCosmeticIds();

} // namespace Brimwell::Cosmetics
