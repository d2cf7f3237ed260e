/*
 * Compares Sha256Hex with known digests for inputs chosen by how their length falls against the
 * 64-byte block.
 */
#include "core/Sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Brimwell {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(Sha256, MatchesTheStandardVectorsAcrossBlockBoundaries) {
    struct Case {
        std::vector<std::uint8_t> input;
        const char* digest;
    };
    // The million bytes fill exactly 15625 blocks of 64, so their padding takes a block of its
    // own; the empty input is padding alone.
    const Case cases[] = {
        {{}, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {Bytes("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits after the 1 bit, so the padding takes a second block.
        {Bytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::vector<std::uint8_t>(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // Prints the length, as the longest input is too large to show.
    for (const Case& c : cases) EXPECT_EQ(Sha256Hex(c.input), c.digest) << c.input.size() << " bytes";
}

}  // namespace
}  // namespace Brimwell
