/*
 * Writes integers in Persian digits in two steps: the sign, Latin digits and any separators are
 * put together first, then ToPersian swaps the digits. Grouping therefore counts one byte per
 * digit.
 */
#include "view/kit/PersianNumbers.h"

namespace Brimwell::View {

namespace {

// The magnitude's digits, most significant first; unsigned, so the most negative value has one too.
std::string Digits(std::int64_t value) {
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits;
    // The test comes last so that 0 still yields one digit.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return digits;
}

}  // namespace

std::string PersianNumbers::Format(std::int64_t value) {
    std::string plain = value < 0 ? "-" : "";
    plain += Digits(value);
    return ToPersian(plain);
}

std::string PersianNumbers::FormatGrouped(std::int64_t value) {
    const std::string digits = Digits(value);
    std::string grouped = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever the digits left are a multiple of three: 1234567 gets one
        // before the 2 and one before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ThousandsSeparator;
        grouped += digits[i];
    }
    return ToPersian(grouped);
}

std::string PersianNumbers::ToPersian(std::string_view latin) {
    std::string out;
    // Each digit grows from one byte to two, so this is room enough.
    out.reserve(latin.size() * 2);
    for (const char c : latin) {
        if (c >= '0' && c <= '9') {
            // U+06F0 + d in UTF-8: DB B0 .. DB B9.
            out += static_cast<char>(0xDB);
            out += static_cast<char>(0xB0 + (c - '0'));
        } else {
            // The sign and the separator pass through unchanged.
            out += c;
        }
    }
    return out;
}

}  // namespace Brimwell::View
