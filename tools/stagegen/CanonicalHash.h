#pragma once
// The identity of a layout up to the order of its containers and the naming of its colours: two layouts
// that differ only by shuffling containers and renaming colours get the same text. The content tool
// keeps it in each record's `canonicalHash` and refuses a second stage with the same one.
//
// Colours are told apart by repeated refinement (each colour is described by the containers and slots it
// sits in, containers by the descriptions of their units) rather than by trying every renaming, so the
// identity is computed quickly for any size. Equal layouts up to renaming always get equal texts; two
// genuinely different layouts could in principle share one, which only makes the uniqueness check
// stricter.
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
