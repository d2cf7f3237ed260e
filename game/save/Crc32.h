#pragma once
// CRC-32 of IEEE 802.3 (reflected polynomial 0xEDB88320, initial value and final xor 0xFFFFFFFF), the
// checksum in the save file's header line.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Brimwell::Save {

class Crc32 {
public:
    Crc32() = delete;

    static const std::array<std::uint32_t, 256>& Table();
    // Over the bytes of `text`; the empty text gives 0.
    static std::uint32_t Compute(std::string_view text);
    // Exactly eight lower-case hexadecimal digits.
    static std::string ToHex(std::uint32_t value);
};

} // namespace Brimwell::Save
