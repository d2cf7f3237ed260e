// Shaping and wrapping any bytes for the Persian interface: no crash, valid UTF-8 out.
#include "FuzzInput.h"
#include "core/Utf8.h"
#include "game/text/PersianText.h"

using namespace Brimwell;

namespace {
// Walks the text one sequence at a time and passes only if the steps land on its end; empty text
// passes.
bool IsWellFormed(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8::SequenceLength(text, at);
        // A length of 0 marks a malformed sequence; adding it would leave the loop standing still.
        if (length == 0) return false;
        at += length;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::FuzzInput input(data, size);
    const float width = static_cast<float>(input.Byte());
    const std::string_view text = input.Rest();
    Fuzz::Expect(IsWellFormed(Core::PersianText::Shape(text)));
    // Seven units per code point: width 70 holds ten, and width 0 holds none.
    const auto measure = [](const std::string& line) { return static_cast<float>(Utf8::Decode(line).size()) * 7.0f; };
    Fuzz::Expect(IsWellFormed(Core::PersianText::Wrap(text, width, measure)));
    return 0;
}
