#include "engine/audio/AudioClip.h"

#include "engine/audio/ClipLibrary.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace Brimwell::Engine {
namespace {

using Testing::Wav;

TEST(AudioClip, DecodesMonoSixteenBitExactlyWithItsLength) {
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
    EXPECT_THROW(AudioClip("x", 0, {}), std::invalid_argument);
}

TEST(ClipLibrary, FindsPlainNamesUnderItsFolderOnly) {
    ClipLibrary::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets/sounds");
    std::string error;
    const auto tap = ClipLibrary::Find("tap_1.wav", error);
    ASSERT_NE(tap, nullptr) << error;
    EXPECT_EQ(ClipLibrary::Find("tap_1.wav", error), tap) << "decoded once";
    for (const std::string name : {"../sounds/tap_1.wav", "/etc/passwd", "sub/tap.wav", "", "missing.wav"}) {
        EXPECT_EQ(ClipLibrary::Find(name, error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    ClipLibrary::SetRoot("");
}

}  // namespace
}  // namespace Brimwell::Engine
