/*
 * Writes a completed pour as text, with its amount and colour.
 */
#include "puzzle/PourRecord.h"

#include "core/Text.h"

namespace Brimwell::Puzzle {

std::string PourRecord::ToString() const { return Text::Format("{0}->{1} x{2} (color {3})", From, To, Amount, Color); }

}  // namespace Brimwell::Puzzle
