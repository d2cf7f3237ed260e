#include "view/art/BottleSkins.h"

namespace Brimwell::View {

namespace {

std::string& Worn() {
    static std::string id = BottleSkins::PlainGlass;
    return id;
}

}  // namespace

const std::string& BottleSkins::Current() { return Worn(); }

void BottleSkins::SetCurrent(std::string id) { Worn() = std::move(id); }

std::shared_ptr<const BottleSkin> BottleSkins::Get(const std::string& /*id*/, std::int32_t /*capacity*/) { return nullptr; }

}  // namespace Brimwell::View
