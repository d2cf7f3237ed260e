#pragma once
// The sprite slots of the art catalog, by field name, in the catalog's own order: the 144 of its
// listing and the five coin piles the daily reward reads.
#include <string>
#include <vector>

namespace Brimwell::ArtBaker {

const std::vector<std::string>& CatalogSlots();

}  // namespace Brimwell::ArtBaker
