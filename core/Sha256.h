#pragma once
// SHA-256 of a byte block, written out as 64 lower-case hexadecimal digits: the fingerprint content
// tools print and tests keep to show that generated data has not changed.
#include <cstdint>
#include <span>
#include <string>

namespace Brimwell {

std::string Sha256Hex(std::span<const std::uint8_t> bytes);

}  // namespace Brimwell
