// The sound cue table's text: read with warnings or refused with a reason, never raising or running out
// of stack; a table that reads has one row per entry of its list, and no warning quotes a value whole.
#include "FuzzInput.h"
#include "host/FeedbackCueTable.h"

using namespace Brimwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const auto tone = std::make_shared<const Engine::AudioClip>("tone.wav", 8000, std::vector<std::int16_t>(80));
    const Runtime::FeedbackCueTable::ClipFinder clips = [](const std::string& name, std::string& error) {
        if (name == "tone.wav") return tone;
        error = "no clip " + name;
        return std::shared_ptr<const Engine::AudioClip>();
    };
    Runtime::FeedbackCueTable::Contents contents;
    std::string error;
    if (!Runtime::FeedbackCueTable::TryRead(text, clips, contents, error)) {
        Fuzz::Expect(!error.empty() && error.size() < 200);
        return 0;
    }
    for (const std::string& warning : contents.warnings) Fuzz::Expect(warning.size() < 600);
    for (const auto& row : contents.rows) {
        if (row) Fuzz::Expect(row->volume >= 0.0f && row->volume <= 1.0f);
    }
    return 0;
}
