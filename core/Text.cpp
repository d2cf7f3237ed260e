/*
 * Turns numbers into text through std::to_chars, which ignores the locale, and does small text
 * work: ASCII case and trimming, filling numbered placeholders and making control characters
 * visible. The floating-point functions deal with NaN and the infinities before they format
 * anything. No function keeps state between calls. Each returns a new string except TrimAscii,
 * whose result is a view into the caller's text, and IsNullOrWhiteSpace, which only tests that
 * view.
 */
#include "core/Text.h"

#include "core/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace Brimwell::Text {

std::string FromInt(long long value) {
    // A 64-bit value needs at most 20 characters, sign included, so the buffer cannot run out and
    // the error code is not checked.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FromUInt(unsigned long long value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

namespace {
template <typename F>
std::string ShortestFloating(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    const F magnitude = std::fabs(value);
    // Zero is excluded by name because it lies below the lower limit and would otherwise be
    // written with an exponent. 0.00001 is still fixed, 1e15 is already scientific.
    const bool scientific = magnitude != 0 && (magnitude >= F(1e15) || magnitude < F(1e-5));
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                scientific ? std::chars_format::scientific : std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    if (!scientific) return text;
    // to_chars writes "1e+20"; the invariant style writes "1E+20" with at least two exponent digits.
    const auto e = text.find('e');
    std::string mantissa = text.substr(0, e);
    // to_chars always writes the exponent's sign, so 1.5e-07 splits into "1.5", '-' and "07" and
    // becomes "1.5E-07".
    char sign = text[e + 1];
    std::string digits = text.substr(e + 2);
    while (digits.size() < 2) digits.insert(digits.begin(), '0');
    return mantissa + "E" + sign + digits;
}
}  // namespace

std::string FromDouble(double value) { return ShortestFloating(value); }
// Kept at float precision: 0.1f gives "0.1", while widening it to double first would give
// "0.10000000149011612".
std::string FromFloat(float value) { return ShortestFloating(value); }

std::string FixedDecimals(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (decimals < 0) decimals = 0;
    // Round on the shortest decimal text of the value, so 0.125 (exactly representable) and 0.135
    // (stored a hair below) both round the way their written digits say: away from zero on a 5.
    char buffer[512];
    // The sign is dropped here and put back at the end, so the digit work below sees only digits
    // and a point. The longest fixed text of a double is under 330 characters.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    std::string digits(buffer, result.ptr);
    auto point = digits.find('.');
    std::string whole = point == std::string::npos ? digits : digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    // Must be read before the resize below, which cuts off the deciding digit or pads a short
    // fraction with zeros.
    const bool roundUp = fraction.size() > static_cast<size_t>(decimals) && fraction[decimals] >= '5';
    fraction.resize(decimals, '0');
    std::string number = whole + fraction;
    if (roundUp) {
        // Carries the one leftwards through the nines. 9.996 at 2 decimals starts as "999", turns
        // into "000", runs off the front and becomes "1000", which is split into "10.00".
        int i = static_cast<int>(number.size()) - 1;
        while (i >= 0) {
            if (number[i] == '9') {
                number[i] = '0';
                --i;
            } else {
                ++number[i];
                break;
            }
        }
        if (i < 0) number.insert(number.begin(), '1');
    }
    std::string text = number.substr(0, number.size() - decimals);
    if (decimals > 0) {
        // Appended in two steps: GCC 12 at -O3 takes `"." + substr` for an overlapping copy (-Wrestrict).
        text.push_back('.');
        text.append(number, number.size() - static_cast<std::size_t>(decimals));
    }
    // A negative value that rounds to nothing loses its sign: -0.004 at 2 decimals gives "0.00",
    // not "-0.00".
    bool allZero = true;
    for (char c : number) allZero = allZero && c == '0';
    if (value < 0 && !allZero) text.insert(text.begin(), '-');
    return text;
}

std::string AsciiToUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiUpper(c);
    return out;
}

std::string AsciiToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

// The result points into the caller's text and must not outlive it. For text that is all white
// space the first loop reaches the end and the view is empty.
std::string_view TrimAscii(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsAsciiWhiteSpace(text[begin])) ++begin;
    while (end > begin && IsAsciiWhiteSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool IsNullOrWhiteSpace(std::string_view text) { return TrimAscii(text).empty(); }

// Replaces {0}, {1} and so on with the arguments. Inserted text is not scanned again, so braces
// inside an argument stay as they are.
std::string FormatList(std::string_view pattern, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    const FormatArg* items = args.begin();
    const size_t count = args.size();
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and not as
        // the first argument.
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c == '{') {
            size_t j = i + 1;
            size_t index = 0;
            bool digits = false;
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') {
                index = index * 10 + static_cast<size_t>(pattern[j] - '0');
                digits = true;
                ++j;
            }
            if (digits && j < pattern.size() && pattern[j] == '}' && index < count) {
                out += items[index].Str();
                // j stands on the closing brace, and the loop's own step moves past it.
                i = j;
                continue;
            }
        }
        // A brace that forms no usable placeholder also ends up here and is copied literally, such
        // as "{x}", or "{5}" with two arguments.
        out += c;
    }
    return out;
}

// Backslashes already in the text are not doubled, so the result is for reading and cannot be
// turned back reliably.
std::string EscapeControls(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    const auto escape = [&](char kind) {
        out.push_back('\\');
        out.push_back(kind);
    };
    const auto escapeByte = [&](unsigned char b) {
        escape('x');
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 0xF]);
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = Utf8::SequenceLength(text, at);
        // Only this one byte is escaped, so reading resumes at the very next byte and a valid
        // sequence after it is kept.
        if (length == 0) {
            escapeByte(lead);
            ++at;
            continue;
        }
        if (length == 1) {
            if (lead == '\n') {
                escape('n');
            } else if (lead == '\r') {
                escape('r');
            } else if (lead == '\t') {
                escape('t');
            } else if (lead < 0x20 || lead == 0x7F) {
                escapeByte(lead);
            } else {
                out.push_back(static_cast<char>(lead));
            }
            ++at;
            continue;
        }
        const auto second = static_cast<unsigned char>(text[at + 1]);
        const bool c1 = lead == 0xC2 && second < 0xA0;
        const bool separator = lead == 0xE2 && second == 0x80 &&
                               (static_cast<unsigned char>(text[at + 2]) == 0xA8 ||
                                static_cast<unsigned char>(text[at + 2]) == 0xA9);
        if (c1 || separator) {
            // C2 80..C2 9F encode U+0080..U+009F; E2 80 A8 / A9 encode U+2028 / U+2029.
            const unsigned value = c1 ? second : 0x2028u + (static_cast<unsigned char>(text[at + 2]) - 0xA8u);
            escape('u');
            for (const int shift : {12, 8, 4, 0}) out.push_back(hex[(value >> shift) & 0xF]);
        } else {
            out.append(text.substr(at, length));
        }
        at += length;
    }
    return out;
}

}  // namespace Brimwell::Text
