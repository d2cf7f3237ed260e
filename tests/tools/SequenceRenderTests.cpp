// The standard sequence heard through the loopback device: as long as scripted, each cue audible over
// the music where it was raised, and nothing at all once the music has faded out and paused.
#include "tools/soundrender/SequenceRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace Brimwell::SoundRender {
namespace {

const std::string Assets = std::string(BRIMWELL_SOURCE_DIR) + "/assets";

// The sequence is rendered once for the whole suite, and the tests only read the shared results:
// the renderer's own samples and log, and the samples decoded from the written file.
class SequenceRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        rendered = new Rendered;
        ASSERT_TRUE(Render(StandardScript(), Assets, *rendered, error)) << error;
        // Read back from the file, as a listener would.
        const auto path = std::filesystem::temp_directory_path() / ("sequence-" + std::to_string(::getpid()) + ".wav");
        ASSERT_TRUE(WriteWav(path.string(), rendered->samples, rendered->sampleRate, error)) << error;
        std::ifstream file(path, std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        std::filesystem::remove(path);
        ASSERT_GE(bytes.size(), 44u);
        // The sample rate is stored at byte 24, lowest byte first.
        rate = static_cast<int>(bytes[24] | bytes[25] << 8 | bytes[26] << 16 | bytes[27] << 24);
        // Samples follow the 44-byte header, low byte first. The cast to 16 bits brings back the
        // sign, and the division makes 32767 equal to 1.0. A stray last byte is ignored.
        for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
            heard.push_back(static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8) / 32767.0);
    }
    static void TearDownTestSuite() { delete rendered; }

    // Takes times in seconds, with one sample per tick of the rate: 0.85 to 0.97 at 44100 is about
    // 5292 samples. The end is cut to the recording, and an empty window gives 0, so a check for
    // loudness fails instead of dividing by zero.
    static double Rms(double from, double to) {
        const auto a = static_cast<std::size_t>(from * rate);
        const auto b = std::min(heard.size(), static_cast<std::size_t>(to * rate));
        double sum = 0;
        for (std::size_t i = a; i < b; ++i) sum += heard[i] * heard[i];
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
    }

    static inline Rendered* rendered = nullptr;
    static inline std::vector<double> heard;
    static inline int rate = 0;
};

TEST_F(SequenceRenderTest, LastsAsLongAsTheScript) {
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(heard.size(), static_cast<std::size_t>(StandardScript().seconds * 44100));
}

TEST_F(SequenceRenderTest, EachCueSoundsOverTheMusicWhereItIsRaised) {
    // This window is the yardstick for the checks below. A cue sounding inside it would raise the
    // bar for all the others.
    const double musicAlone = Rms(0.85, 0.97);
    EXPECT_GT(musicAlone, 0.01) << "the music plays under the cues";
    EXPECT_LT(Rms(0.0, 0.1), musicAlone / 2) << "and fades in";
    for (const ScriptedCue& cue : StandardScript().cues) {
        // Starts 10 ms after the cue and needs twice the level of the music alone, so the music by
        // itself cannot pass for a cue.
        EXPECT_GT(Rms(cue.at + 0.01, cue.at + 0.12), 2.0 * musicAlone) << Core::ToString(cue.cue) << " at " << cue.at;
    }
}

TEST_F(SequenceRenderTest, SilentOnceTheMusicHasFadedOut) {
    const Script script = StandardScript();
    // The music has to be audible right up to the switch-off, or the silence afterwards would show
    // nothing.
    EXPECT_GT(Rms(script.musicOffAt - 0.3, script.musicOffAt), 0.01);
    double loudest = 0;
    // The 0.85 seconds leave room for the fade. After that the largest single sample counts, not
    // an average, and must stay below 0.001, about 32 steps of the 16-bit range.
    for (auto i = static_cast<std::size_t>((script.musicOffAt + 0.85) * rate); i < heard.size(); ++i)
        loudest = std::max(loudest, std::abs(heard[i]));
    EXPECT_LT(loudest, 1e-3);
}

TEST_F(SequenceRenderTest, NeverClipsAndLogsNoMissingClip) {
    double loudest = 0;
    // Uses the float samples from before the file was written, as 16-bit values cannot show how
    // far a peak went past full scale.
    for (const float s : rendered->samples) loudest = std::max(loudest, std::abs(static_cast<double>(s)));
    EXPECT_LT(loudest, 1.0);
    for (const std::string& line : rendered->log) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace Brimwell::SoundRender
