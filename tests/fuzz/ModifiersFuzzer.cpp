// The modifiers texts: seven pair lists, a move limit and the tight flag for a container count. They
// give rules or an error text; the rules' own modifiers read back to the same rules.
#include "FuzzInput.h"
#include "puzzle/StageRules.h"

using namespace Brimwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::FuzzInput input(data, size);
    const int containerCount = static_cast<int>(input.Byte() % 27) - 1;
    Puzzle::StageModifiers m;
    m.moveLimit = static_cast<int>(input.Byte()) - 8;
    m.tight = (input.Byte() & 1) != 0;
    m.hidden = input.Piece();
    m.frozen = input.Piece();
    m.locked = input.Piece();
    m.capped = input.Piece();
    m.necks = input.Piece();
    m.stones = input.Piece();
    m.bombs = input.Rest();
    std::shared_ptr<const Puzzle::StageRules> rules;
    std::string error;
    if (!Puzzle::StageRules::TryParse(&m, containerCount, rules, error)) {
        Fuzz::Expect(!error.empty() && rules == Puzzle::StageRules::None());
        return 0;
    }
    const Puzzle::StageModifiers written = rules->ToModifiers();
    std::shared_ptr<const Puzzle::StageRules> again;
    Fuzz::Expect(Puzzle::StageRules::TryParse(&written, containerCount, again, error));
    Fuzz::Expect(again->ToModifiers() == written);
    return 0;
}
