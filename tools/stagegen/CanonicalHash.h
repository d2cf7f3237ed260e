#pragma once
// The identity of a layout up to the order of its containers and the naming of its colours: two layouts
// that differ only by shuffling containers and renaming colours get the same text. The content tool
// keeps it in each record's `canonicalHash` and refuses a second stage with the same one.
//
// Colours are told apart by repeated refinement (each colour described by the bottles and slots it sits
// in, bottles by the descriptions of their units); only colours that play the same part so far are
// tried one by one, so the identity is quick for the lopsided layouts random deals give and exact for
// every layout.
#include "puzzle/PuzzleLayout.h"

#include <string>

namespace Brimwell::Content {

class CanonicalHash {
public:
    CanonicalHash() = delete;

    // The layout in canonical form: capacity, then the containers sorted, each unit replaced by the rank
    // of its colour's description («4|0011,0101,,»).
    static std::string CanonicalText(const Puzzle::PuzzleLayout& layout);

    // 16 lower-case hex digits: 64-bit FNV-1a of CanonicalText.
    static std::string Of(const Puzzle::PuzzleLayout& layout);
};

}  // namespace Brimwell::Content
