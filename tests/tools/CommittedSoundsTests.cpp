// The committed clips are the synthesizer's output: made again into a fresh folder they must come out
// byte for byte as stored, and each is a clean 16-bit mono clip that never reaches full scale.
#include "tools/soundsynth/Clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace Brimwell::SoundSynth {
namespace {

const std::string Root = BRIMWELL_SOURCE_DIR;

// A file that cannot be opened gives an empty vector, not an error, so callers have to look at
// emptiness themselves.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Builds the value from the highest byte down: 44 AC 00 00 read as four bytes gives 0xAC44, which
// is 44100. The count may be at most 4, and reading past the end throws through at().
std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes.at(at + static_cast<std::size_t>(i));
    return value;
}

TEST(CommittedSounds, RewritingEveryClipGivesTheCommittedBytes) {
    // The process id keeps test programs running at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("soundsynth-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string error;
    ASSERT_TRUE(WriteAllClips(folder.string(), error)) << error;

    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        written.insert(name);
        const auto committed = ReadBytes(Root + "/assets/sounds/" + name);
        // A missing committed file reads as empty and gets its own message here, apart from one
        // whose bytes differ.
        EXPECT_FALSE(committed.empty()) << name << " is not committed";
        EXPECT_TRUE(committed == ReadBytes(entry.path())) << name << " differs from the committed clip; run soundsynth";
    }
    std::filesystem::remove_all(folder);

    // The loop above only goes from made clips to committed ones. This goes the other way, so a
    // stored clip that is no longer made is found too; files with other extensions may sit beside
    // the clips.
    std::set<std::string> stored;
    for (const auto& entry : std::filesystem::directory_iterator(Root + "/assets/sounds"))
        if (entry.path().extension() == ".wav") stored.insert(entry.path().filename().string());
    EXPECT_EQ(stored, written) << "a committed clip the synthesizer no longer makes";
}

TEST(CommittedSounds, EveryClipIsMonoSixteenBitAndBelowFullScale) {
    const std::vector<Clip> clips = MakeAllClips();
    ASSERT_FALSE(clips.empty());
    for (const Clip& clip : clips) {
        const auto wav = EncodeWav(clip);
        // The fixed offsets below need the whole 44-byte header, so a shorter result stops the
        // test here.
        ASSERT_GE(wav.size(), 44u);
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF") << clip.fileName;
        EXPECT_EQ(Little(wav, 20, 2), 1u) << clip.fileName << ": PCM";
        EXPECT_EQ(Little(wav, 22, 2), 1u) << clip.fileName << ": one channel";
        EXPECT_EQ(Little(wav, 24, 4), static_cast<std::uint32_t>(clip.sampleRate)) << clip.fileName;
        EXPECT_EQ(Little(wav, 34, 2), 16u) << clip.fileName << ": 16 bits";
        // The data chunk's length is in bytes, two for each sample.
        EXPECT_EQ(Little(wav, 40, 4), clip.samples.size() * 2) << clip.fileName;

        int peak = 0;
        // Widening to int first keeps the magnitude of -32768 representable.
        for (const std::int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_LE(peak, PeakLimit) << clip.fileName;
        EXPECT_GT(peak, PeakLimit / 2) << clip.fileName << " is nearly silent";
    }
}

TEST(CommittedSounds, TheMusicLoopJoinsWithoutAJump) {
    const std::vector<Clip> clips = MakeAllClips();
    const auto music = std::find_if(clips.begin(), clips.end(), [](const Clip& c) { return c.fileName == "music_loop.wav"; });
    ASSERT_NE(music, clips.end());
    const auto& s = music->samples;
    ASSERT_GT(s.size(), 1000u);
    // The step from the last sample back to the first is no larger than the steps inside the loop.
    int largestStep = 0;
    // Both samples are promoted to int before the subtraction, so even a swing from -32768 to
    // 32767 does not overflow.
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    // The seam is held to a quarter of the largest inner step, rounded down: with a largest step
    // of 1000 it may be at most 250.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep / 4);
    // A loop that starts and ends at zero would pass the seam check above without joining
    // anything.
    EXPECT_NE(s.front(), 0) << "a loop that fades to silence at its seam is not seamless";
}

}  // namespace
}  // namespace Brimwell::SoundSynth
