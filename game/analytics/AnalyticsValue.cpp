/*
 * Reads the variant behind an analytics value, either strictly through the As methods, which share
 * one checked lookup, or as log text through ToString.
 */
#include "game/analytics/AnalyticsValue.h"

#include "core/Errors.h"
#include "core/Text.h"

namespace Brimwell::Analytics {

namespace {
// Matches the held type without converting, so AsDouble on an integer throws. The reference points
// into the value itself.
template <typename T, typename Variant>
const T& Get(const Variant& value, const char* kind)
{
    if (const T* held = std::get_if<T>(&value)) {
        return *held;
    }
    throw InvalidOperationError(std::string("The analytics value is not ") + kind + ".");
}
}  // namespace

std::int32_t AnalyticsValue::AsInt() const { return Get<std::int32_t>(value_, "an integer"); }
const std::string& AnalyticsValue::AsText() const { return Get<std::string>(value_, "a text"); }
double AnalyticsValue::AsDouble() const { return Get<double>(value_, "a double"); }
bool AnalyticsValue::AsBool() const { return Get<bool>(value_, "a boolean"); }

std::string AnalyticsValue::ToString() const
{
    // GetKind is the variant's index, so Kind must list its members in the order of the variant's
    // alternatives; otherwise a case here would call the wrong As method and throw.
    switch (GetKind()) {
    case Kind::None: return {};
    case Kind::Int: return Text::FromInt(AsInt());
    case Kind::Text: return AsText();
    case Kind::Double: return Text::FromDouble(AsDouble());
    case Kind::Bool: return AsBool() ? "True" : "False";
    }
    return {};
}

}  // namespace Brimwell::Analytics
