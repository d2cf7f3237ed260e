#pragma once
// The error family of the logic layers. Wrong arguments and misuse raise these; expected outcomes are
// enumerations returned to the caller instead. what() is the full message a caller may show or pass on:
// for an error that names its argument it is the text, a line break and "Parameter name: " + the name.
#include <stdexcept>
#include <string>

namespace Brimwell {

// A wrong argument. Message() is the bare text, ParamName() the argument's name (may be empty).
class ArgumentError : public std::invalid_argument {
public:
    explicit ArgumentError(const std::string& message, const std::string& paramName = {});
    const std::string& Message() const noexcept { return message_; }
    const std::string& ParamName() const noexcept { return paramName_; }

private:
    std::string message_;
    std::string paramName_;
};

// A required argument that was missing (a null reference in the caller's terms).
class ArgumentNullError : public ArgumentError {
public:
    static constexpr const char* DefaultMessage = "Value cannot be null.";
    explicit ArgumentNullError(const std::string& paramName, const std::string& message = DefaultMessage);
};

// An argument outside its valid range.
class ArgumentOutOfRangeError : public ArgumentError {
public:
    static constexpr const char* DefaultMessage = "Specified argument was out of the range of valid values.";
    explicit ArgumentOutOfRangeError(const std::string& paramName, const std::string& message = DefaultMessage);
};

// A text that does not follow its format (the parse forms of the stage text readers raise this).
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& message) : std::runtime_error(message) {}
};

// An operation that is not valid in the object's current state.
class InvalidOperationError : public std::logic_error {
public:
    explicit InvalidOperationError(const std::string& message) : std::logic_error(message) {}
};

// An index outside a collection's bounds.
class IndexError : public std::out_of_range {
public:
    static constexpr const char* DefaultMessage = "Index was outside the bounds of the array.";
    explicit IndexError(const std::string& message = DefaultMessage) : std::out_of_range(message) {}
};

// Throws IndexError unless 0 <= index < count.
inline void CheckIndex(long long index, long long count) {
    if (index < 0 || index >= count) throw IndexError();
}

}  // namespace Brimwell
