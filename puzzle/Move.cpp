/*
 * Writes a pour request as text, source index before destination.
 */
#include "puzzle/Move.h"

#include "core/Text.h"

namespace Brimwell::Puzzle {

std::string Move::ToString() const { return Text::Format("{0}->{1}", From, To); }

}  // namespace Brimwell::Puzzle
