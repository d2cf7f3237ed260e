/*
 * Checks the checksum against the published CRC-32 values, its hex form of eight lower-case
 * digits, one table entry, and that a byte above 0x7F is treated as unsigned.
 */
#include "game/save/Crc32.h"

#include <gtest/gtest.h>

namespace Brimwell::Save {
namespace {

TEST(Crc32, PublishedCheckValues)
{
    EXPECT_EQ(Crc32::Compute("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32::ToHex(Crc32::Compute("123456789")), "cbf43926");
    EXPECT_EQ(Crc32::Compute(""), 0u);
    EXPECT_EQ(Crc32::ToHex(Crc32::Compute("{}")), "a3a6bf43");
    EXPECT_EQ(Crc32::ToHex(0x0000ABCDu), "0000abcd") << "leading zeros kept";
    EXPECT_EQ(Crc32::Table()[1], 0x77073096u);
    // Bytes above 0x7F are not sign-extended.
    EXPECT_EQ(Crc32::Compute("\xFF"), 0xFF000000u);
}

} // namespace
} // namespace Brimwell::Save
