/*
 * Builds the texts of the argument errors: what() gets the joined message, while the bare text and
 * the name are stored apart for their getters.
 */
#include "core/Errors.h"

namespace Brimwell {

namespace {
std::string WithParamName(const std::string& message, const std::string& paramName) {
    if (paramName.empty()) return message;
    return message + "\nParameter name: " + paramName;
}
}  // namespace

ArgumentError::ArgumentError(const std::string& message, const std::string& paramName)
    : std::invalid_argument(WithParamName(message, paramName)), message_(message), paramName_(paramName) {}

// The base takes the message first, so the two arguments swap places here.
ArgumentNullError::ArgumentNullError(const std::string& paramName, const std::string& message)
    : ArgumentError(message, paramName) {}

ArgumentOutOfRangeError::ArgumentOutOfRangeError(const std::string& paramName, const std::string& message)
    : ArgumentError(message, paramName) {}

}  // namespace Brimwell
