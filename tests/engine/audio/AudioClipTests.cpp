/*
 * Feeds WAV bytes built in memory to the clip decoder and checks the mono sixteen-bit samples,
 * rate and length that come out, or the error text that goes with a null clip. The last test goes
 * through the clip library, which looks up sound files by name under a root folder and keeps what
 * it has decoded. That root outlives the test, so it is cleared at the end.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/ClipLibrary.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace Brimwell::Engine {
namespace {

using Testing::Wav;

TEST(AudioClip, DecodesMonoSixteenBitExactlyWithItsLength) {
    // A ramp rising by 3 a frame from -20000: frame 10000 holds 30000 - 20000 = 10000, and the
    // last frame, 11024, holds 13072, so no sample leaves the sixteen-bit range. Going through
    // uint16_t keeps just the two bytes of a negative sample.
    const auto bytes = Wav(22050, 1, 16, 11025, [](int f, int) { return static_cast<std::uint32_t>(static_cast<std::uint16_t>(f * 3 - 20000)); });
    std::string error;
    const auto clip = AudioClip::FromWavBytes("ramp.wav", bytes, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Name(), "ramp.wav");
    EXPECT_EQ(clip->SampleRate(), 22050);
    ASSERT_EQ(clip->Samples().size(), 11025u);
    EXPECT_EQ(clip->Samples()[0], -20000);
    EXPECT_EQ(clip->Samples()[10000], 10000);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
}

TEST(AudioClip, MixesOtherLayoutsDownToMonoSixteenBit) {
    // Eight-bit stereo, left at full positive and right at silence (128): mono is about half scale.
    const auto bytes = Wav(8000, 2, 8, 800, [](int, int channel) { return channel == 0 ? 255u : 128u; });
    std::string error;
    const auto clip = AudioClip::FromWavBytes("stereo.wav", bytes, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->SampleRate(), 8000);
    ASSERT_EQ(clip->Samples().size(), 800u);
    // In sixteen bits the left is (255 - 128) * 256 = 32512 and the right 0, so their mean is
    // 16256. The margin allows for a converter that scales a little differently.
    EXPECT_NEAR(clip->Samples()[400], 16256, 400);
    EXPECT_FLOAT_EQ(clip->Length(), 0.1f);
}

TEST(AudioClip, RefusesWhatIsNotAWav) {
    const std::string text = "RIFF? no, just text";
    std::vector<std::byte> bytes;
    for (const char c : text) bytes.push_back(static_cast<std::byte>(c));
    std::string error;
    EXPECT_EQ(AudioClip::FromWavBytes("bad.wav", bytes, error), nullptr);
    EXPECT_NE(error.find("bad.wav"), std::string::npos);
    EXPECT_EQ(AudioClip::FromWavFile("/nonexistent/clip.wav", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/clip.wav"), std::string::npos);
    // The constructor throws on a rate of zero, where the two factory functions return null and
    // fill in the error.
    EXPECT_THROW(AudioClip("x", 0, {}), std::invalid_argument);
}

// A chunk length is a claim the decoder would allocate for before reading; one past the end of the
// bytes is refused, while the ordinary layouts (an odd chunk with its pad byte, a last chunk without
// it) still decode.
TEST(AudioClip, RefusesAChunkLongerThanTheBytesThatFollowIt) {
    const auto good = Wav(8000, 1, 16, 8000, [](int f, int) { return static_cast<std::uint32_t>(f); });
    // 44 header bytes and 8000 samples of two bytes; the offsets used below depend on this layout.
    ASSERT_EQ(good.size(), 16044u);
    // Takes the bytes by value, so `good` stays whole for the other cases, and overwrites four of
    // them with the value, low byte first.
    const auto patched = [](std::vector<std::byte> bytes, std::size_t at, std::uint32_t value) {
        std::vector<std::byte> word;
        Testing::PutLittle(word, value, 4);
        std::copy(word.begin(), word.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    // The RIFF tag, its length and WAVE fill 12 bytes, so "fmt " starts at 12 with its length at
    // 16. That chunk ends at 36, where "data" starts, with its length at 40.
    constexpr std::size_t FormatLength = 16;
    constexpr std::size_t DataLength = 40;
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
        const char* error;  // empty: decodes
    };
    // The first 36 bytes end with the format chunk, so LIST lands between it and the data. Its
    // length says 3 though four bytes follow: a decoder that skipped only three would look for the
    // next chunk one byte too early.
    std::vector<std::byte> listFirst(good.begin(), good.begin() + 36);
    for (const char c : std::string("LIST")) listFirst.push_back(static_cast<std::byte>(c));
    Testing::PutLittle(listFirst, 3, 4);
    Testing::PutLittle(listFirst, 0x616263, 4);  // three bytes and the pad byte
    listFirst.insert(listFirst.end(), good.begin() + 36, good.end());
    // The RIFF length counts what comes after its own field, so the 12 added bytes have to be
    // counted in: 16056 - 8 = 16048.
    listFirst = patched(listFirst, 4, static_cast<std::uint32_t>(listFirst.size() - 8));
    auto unpadded = good;
    unpadded.pop_back();  // the data chunk now claims one byte more than follows
    // The decoder also reads a WAVE without its RIFF header, so its chunks are checked as well.
    const std::vector<std::byte> bare(good.begin() + 8, good.end());
    // What follows is counted from just behind the length field: 16044 - 20 = 16024 bytes for the
    // format chunk and 16044 - 44 = 16000 for the data.
    const Case cases[] = {
        {"a data chunk of 0xff005622 bytes", patched(good, DataLength, 0xff005622u),
         "long.wav: the WAV's chunk 'data' claims 4278212130 bytes but only 16000 follow"},
        {"a format chunk past the end", patched(good, FormatLength, 0xffffffffu),
         "long.wav: the WAV's chunk 'fmt ' claims 4294967295 bytes but only 16024 follow"},
        {"one byte short", unpadded, "long.wav: the WAV's chunk 'data' claims 16000 bytes but only 15999 follow"},
        {"an odd chunk before the data", listFirst, ""},
        {"no RIFF header, a data chunk of 0xff005622 bytes", patched(bare, DataLength - 8, 0xff005622u),
         "long.wav: the WAV's chunk 'data' claims 4278212130 bytes but only 16000 follow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto clip = AudioClip::FromWavBytes("long.wav", c.bytes, error);
        if (*c.error == '\0') {
            ASSERT_NE(clip, nullptr) << error;
            EXPECT_EQ(clip->Samples().size(), 8000u);
        } else {
            EXPECT_EQ(clip, nullptr);
            EXPECT_EQ(error, c.error);
        }
    }
}

TEST(ClipLibrary, FindsPlainNamesUnderItsFolderOnly) {
    ClipLibrary::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets/sounds");
    std::string error;
    const auto tap = ClipLibrary::Find("tap_1.wav", error);
    ASSERT_NE(tap, nullptr) << error;
    EXPECT_EQ(ClipLibrary::Find("tap_1.wav", error), tap) << "decoded once";
    // The first name leads to the very file just found and is still refused, so it is the form of
    // the name that counts. Only "missing.wav" is well formed and fails for want of a file.
    for (const std::string name : {"../sounds/tap_1.wav", "/etc/passwd", "sub/tap.wav", "", "missing.wav"}) {
        EXPECT_EQ(ClipLibrary::Find(name, error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    ClipLibrary::SetRoot("");
}

}  // namespace
}  // namespace Brimwell::Engine
