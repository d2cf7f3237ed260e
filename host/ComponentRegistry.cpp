/*
 * Turns JSON values into typed ones and keeps the table of component types. Each reader checks the
 * JSON kind before converting and reports a mismatch through Fail, which throws with the field's
 * place in front of the problem. Registration goes through Add, lookup through Find.
 */
#include "host/ComponentRegistry.h"

#include <cmath>
#include <limits>

namespace Brimwell::Runtime {

void SceneField::Fail(std::string_view problem) const
{
    throw SceneDescriptionError(where_ + " " + std::string(problem));
}

std::int32_t SceneField::Int32() const
{
    if (value_.is_number_integer()) {
        // Unsigned values are compared as such, because 18446744073709551615 read as signed would
        // turn into -1 and pass. A number written as 5.0 is not an integer here and is refused.
        if (value_.is_number_unsigned() ? value_.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                                        : (value_.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                           value_.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max())) {
            return static_cast<std::int32_t>(value_.get<std::int64_t>());
        }
    }
    Fail("must be a whole number from -2147483648 to 2147483647.");
}

float SceneField::Float() const
{
    // The size test refuses numbers a double holds but a float cannot, such as 1e39.
    if (!value_.is_number() || std::fabs(value_.get<double>()) > std::numeric_limits<float>::max()) {
        Fail("must be a number.");
    }
    return static_cast<float>(value_.get<double>());
}

bool SceneField::Bool() const
{
    if (!value_.is_boolean()) Fail("must be true or false.");
    return value_.get<bool>();
}

std::string SceneField::Text() const
{
    if (!value_.is_string()) Fail("must be a text.");
    return value_.get<std::string>();
}

Engine::Vec3 SceneField::Vector3() const
{
    if (!value_.is_array() || value_.size() < 2 || value_.size() > 3) Fail("must be a list of two or three numbers.");
    // A missing third number stays 0, so [4, 5] gives (4, 5, 0).
    float xyz[3] = {0, 0, 0};
    for (std::size_t i = 0; i < value_.size(); ++i) {
        if (!value_[i].is_number() || !std::isfinite(value_[i].get<double>())) Fail("must be a list of two or three numbers.");
        xyz[i] = static_cast<float>(value_[i].get<double>());
    }
    return {xyz[0], xyz[1], xyz[2]};
}

Engine::Color SceneField::Colour() const
{
    const char* problem = "must be a colour: a list of three or four numbers from 0 to 1.";
    if (!value_.is_array() || value_.size() < 3 || value_.size() > 4) Fail(problem);
    // Alpha starts at 1, so a colour of three numbers is opaque.
    float rgba[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < value_.size(); ++i) {
        if (!value_[i].is_number()) Fail(problem);
        const double channel = value_[i].get<double>();
        if (!(channel >= 0.0 && channel <= 1.0)) Fail(problem);
        rgba[i] = static_cast<float>(channel);
    }
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// An empty text is refused, so an empty result can only mean the field was null.
std::string SceneField::AssetName() const
{
    if (IsNull()) return {};
    std::string name = Text();
    if (name.empty()) Fail("must name an asset.");
    return name;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const
{
    const auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

ComponentRegistry::Entry& ComponentRegistry::Add(std::string name,
                                                 std::function<std::unique_ptr<Engine::Component>()> create)
{
    // Checked first, because the map's operator[] would hand back the existing entry and its
    // `create` would be overwritten.
    if (types_.contains(name)) {
        throw ArgumentError("The component type '" + name + "' is registered already.", "name");
    }
    Entry& entry = types_[std::move(name)];
    entry.create = std::move(create);
    // The Fields object keeps this reference while more types are added; that works because
    // std::map does not move its entries on insertion.
    return entry;
}

}  // namespace Brimwell::Runtime
