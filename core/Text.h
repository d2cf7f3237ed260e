#pragma once
// Locale-free text helpers for the logic layers: the composite formatter ("{0}"), invariant number
// formatting and ASCII-only case and white-space handling. Nothing here consults the C or C++ locale,
// so a stage text reads and writes the same on every phone.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace Brimwell::Text {

// Integers in plain decimal with a leading '-' when negative.
std::string FromInt(long long value);
std::string FromUInt(unsigned long long value);

// The shortest decimal text that reads back as the same value ("0.1", "3", "1E+20" style is not used:
// exponents appear only past 1e15 or below 1e-5, as "1E+20" / "1E-05").
std::string FromDouble(double value);
std::string FromFloat(float value);

// Fixed decimals with halves rounded away from zero ("0.00" custom format style: 0.125 -> "0.13").
std::string FixedDecimals(double value, int decimals);

// ASCII only: letters a-z become A-Z; every other byte stays as it is.
constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
std::string AsciiToUpper(std::string_view text);
std::string AsciiToLower(std::string_view text);

// Space, tab, line feed, vertical tab, form feed and carriage return.
constexpr bool IsAsciiWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
std::string_view TrimAscii(std::string_view text);
bool IsNullOrWhiteSpace(std::string_view text);

// Text from outside (a file, a saved record) made safe to quote in an error or log line: control
// characters (C0, DEL, C1, and the line and paragraph separators) become "\n", "\r", "\t" or "\xHH" /
// "\uHHHH", and each byte that does not start well-formed UTF-8 becomes "\xHH", so a NUL, an escape
// or a line break can neither cut the line nor forge another. Everything else stays as it is.
std::string EscapeControls(std::string_view text);

// One argument of the composite formatter, already turned into text.
class FormatArg {
public:
    FormatArg(std::string_view text) : text_(text) {}
    FormatArg(const std::string& text) : text_(text) {}
    FormatArg(const char* text) : text_(text) {}
    FormatArg(char c) : text_(1, c) {}
    FormatArg(bool value) : text_(value ? "True" : "False") {}
    template <std::signed_integral T>
        requires(!std::same_as<T, char>)
    FormatArg(T value) : text_(FromInt(value)) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    FormatArg(T value) : text_(FromUInt(value)) {}
    FormatArg(double value) : text_(FromDouble(value)) {}
    FormatArg(float value) : text_(FromFloat(value)) {}
    const std::string& Str() const noexcept { return text_; }

private:
    std::string text_;
};

// Replaces "{n}" with the n-th argument; "{{" and "}}" stand for single braces. A placeholder beyond the
// arguments stays as written.
std::string FormatList(std::string_view pattern, std::initializer_list<FormatArg> args);

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return FormatList(pattern, {FormatArg(args)...});
}

}  // namespace Brimwell::Text
