// The layout text: any bytes at any capacity either parse or give an error text; what parses formats
// to a text that parses back to the same layout.
#include "FuzzInput.h"
#include "puzzle/LayoutCodec.h"

using namespace Brimwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::FuzzInput input(data, size);
    const int capacity = static_cast<int>(input.Byte() % 12) - 1;
    std::optional<Puzzle::PuzzleLayout> layout;
    std::string error;
    if (!Puzzle::LayoutCodec::TryParse(input.Rest(), capacity, layout, error)) {
        Fuzz::Expect(!layout.has_value() && !error.empty());
        return 0;
    }
    Fuzz::Expect(layout.has_value() && error.empty());
    std::optional<Puzzle::PuzzleLayout> again;
    Fuzz::Expect(Puzzle::LayoutCodec::TryParse(Puzzle::LayoutCodec::Format(*layout), capacity, again, error));
    Fuzz::Expect(*again == *layout);
    return 0;
}
