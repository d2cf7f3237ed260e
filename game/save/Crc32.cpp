/*
 * Computes a checksum one byte at a time through a lookup table, and writes it as fixed-width
 * text.
 */
#include "game/save/Crc32.h"

namespace Brimwell::Save {

const std::array<std::uint32_t, 256>& Crc32::Table()
{
    // Built once, on the first call, and shared by later ones.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    return table;
}

std::uint32_t Crc32::Compute(std::string_view text)
{
    const auto& table = Table();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : text) {
        crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

std::string Crc32::ToHex(std::uint32_t value)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex(8, '0');
    // Fills from the last digit backwards, so small values keep their leading zeros: 0x1A gives
    // "0000001a". FileSaveService compares this text exactly.
    for (int i = 7; i >= 0; --i) {
        hex[static_cast<std::size_t>(i)] = Digits[value & 0xFu];
        value >>= 4;
    }
    return hex;
}

} // namespace Brimwell::Save
