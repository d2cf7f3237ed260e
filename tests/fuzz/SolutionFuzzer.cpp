// The solution text: parses or gives an error; what parses formats back to a text of the same moves.
#include "FuzzInput.h"
#include "puzzle/SolutionCodec.h"

using namespace Brimwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<Puzzle::Move> moves;
    std::string error;
    if (!Puzzle::SolutionCodec::TryParse(text, moves, error)) {
        Fuzz::Expect(!error.empty());
        return 0;
    }
    std::vector<Puzzle::Move> again;
    Fuzz::Expect(Puzzle::SolutionCodec::TryParse(Puzzle::SolutionCodec::Format(moves), again, error));
    Fuzz::Expect(again == moves);
    return 0;
}
