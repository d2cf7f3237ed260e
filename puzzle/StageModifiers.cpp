/*
 * Tells whether a stage has stored mechanics and writes them as one readable line; the text fields
 * are quoted as stored, without being parsed or checked.
 */
#include "puzzle/StageModifiers.h"

#include <array>
#include <string_view>
#include <utility>

#include "core/Text.h"

namespace Brimwell::Puzzle {

bool StageModifiers::IsEmpty() const noexcept {
    return hidden.empty() && frozen.empty() && locked.empty() && capped.empty() && necks.empty() &&
           stones.empty() && bombs.empty() && moveLimit <= 0 && !tight;
}

std::string StageModifiers::ToString() const {
    if (IsEmpty()) return "none";
    // The table borrows the members by pointer for this call, and its order is the order of the
    // output; a new text field needs an entry here and a test in IsEmpty.
    const std::array<std::pair<std::string_view, const std::string*>, 7> texts{{
        {"hidden", &hidden},
        {"frozen", &frozen},
        {"locked", &locked},
        {"capped", &capped},
        {"necks", &necks},
        {"stones", &stones},
        {"bombs", &bombs},
    }};
    std::string result;
    const auto append = [&result](std::string_view part) {
        if (!result.empty()) result += ' ';
        result += part;
    };
    for (const auto& [name, text] : texts) {
        if (text->empty()) continue;
        append(Text::Format("{0} [{1}]", name, *text));
    }
    if (moveLimit > 0) append(Text::Format("limit {0}", moveLimit));
    if (tight) append("tight");
    return result;
}

}  // namespace Brimwell::Puzzle
