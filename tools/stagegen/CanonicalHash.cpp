/*
 * Turns a layout into a text that stays the same when its containers are shuffled or its colours
 * renamed, and hashes that text. Colours start in classes by unit count, and refinement splits a
 * class wherever its colours sit in different kinds of container or slot. Where classes with
 * several colours remain, a recursive search singles out their members in turn and keeps the
 * smallest text. Every step works on ranks and sorted lists, because a decision based on a raw
 * colour or container number would make equal layouts differ.
 */
#include "tools/stagegen/CanonicalHash.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace Brimwell::Content {

namespace {

using Signature = std::vector<int>;

// Replaces each value by its rank among the distinct values, so only the order between descriptions
// survives and never which colour or container number they came from.
template <typename T>
std::vector<int> Ranks(const std::vector<T>& values)
{
    // Sorting and removing duplicates gives the list of distinct values, and a value's index in it
    // is its rank: {7, 3, 7} gives {3, 7} and so the ranks {1, 0, 1}.
    std::vector<T> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<int> ranks(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        ranks[i] = static_cast<int>(std::lower_bound(sorted.begin(), sorted.end(), values[i]) - sorted.begin());
    }
    return ranks;
}

// Relies on ranks being dense from 0, as Ranks makes them, so the highest rank plus one is the
// count. Other numbers would give a wrong total.
int DistinctCount(const std::vector<int>& ranks)
{
    return ranks.empty() ? 0 : *std::max_element(ranks.begin(), ranks.end()) + 1;
}

}  // namespace

namespace {

// Works on its own copy of the containers. Unit values index arrays of colors_ entries, so they
// must lie within 0..colors_-1.
class Canonicaliser {
public:
    explicit Canonicaliser(const Puzzle::PuzzleLayout& layout) : capacity_(layout.Capacity())
    {
        for (int c = 0; c < layout.ContainerCount(); ++c) {
            units_.push_back(layout.CopyContainer(c));
        }
        colors_ = layout.ColorCount();
    }

    std::string Text()
    {
        // Colours start apart only by how many units each has.
        std::vector<int> counts(static_cast<std::size_t>(colors_), 0);
        // Counts do not depend on numbering or container order, so they can serve as the first
        // division.
        for (const auto& bottle : units_) {
            for (const int unit : bottle) {
                ++counts[static_cast<std::size_t>(unit)];
            }
        }
        std::string best;
        Search(Ranks(counts), best);
        return best;
    }

private:
    std::vector<Signature> ContainerSignatures(const std::vector<int>& colorClass) const
    {
        std::vector<Signature> signatures(units_.size());
        for (std::size_t c = 0; c < units_.size(); ++c) {
            for (const int unit : units_[c]) {
                signatures[c].push_back(colorClass[static_cast<std::size_t>(unit)]);
            }
        }
        return signatures;
    }

    // Splits colour classes by where their units sit (which kind of bottle, which slot) until no class
    // splits further.
    std::vector<int> Refine(std::vector<int> colorClass) const
    {
        // Ends because a round can only split classes, never merge them, and there are at most
        // colors_ classes.
        for (;;) {
            const std::vector<int> containerRank = Ranks(ContainerSignatures(colorClass));
            std::vector<std::pair<int, std::vector<std::pair<int, int>>>> described(static_cast<std::size_t>(colors_));
            for (int color = 0; color < colors_; ++color) {
                // The old class comes first in the description, so it decides the comparison
                // before the positions do: colours already apart stay apart and classes keep their
                // order.
                described[static_cast<std::size_t>(color)].first = colorClass[static_cast<std::size_t>(color)];
            }
            for (std::size_t c = 0; c < units_.size(); ++c) {
                for (std::size_t slot = 0; slot < units_[c].size(); ++slot) {
                    described[static_cast<std::size_t>(units_[c][slot])].second.emplace_back(containerRank[c],
                                                                                           static_cast<int>(slot));
                }
            }
            // Positions were gathered in container order. Sorting them removes that order, which
            // would otherwise leak into the ranks.
            for (auto& entry : described) {
                std::sort(entry.second.begin(), entry.second.end());
            }
            std::vector<int> refined = Ranks(described);
            if (DistinctCount(refined) == DistinctCount(colorClass)) {
                return refined;
            }
            colorClass = std::move(refined);
        }
    }

    // Colours that refinement cannot tell apart are symmetric so far: each is tried in turn as the
    // distinguished one, and the smallest text over all tries is the canonical one, so the result does
    // not depend on which colour happened to carry which number.
    void Search(const std::vector<int>& start, std::string& best) const
    {
        const std::vector<int> colorClass = Refine(start);
        const int classes = DistinctCount(colorClass);
        if (classes == colors_) {
            std::string text = Render(colorClass);
            // A rendered text holds at least the capacity and a bar, so an empty best can only
            // mean that no text has been found yet.
            if (best.empty() || text < best) {
                best = std::move(text);
            }
            return;
        }
        std::vector<int> size(static_cast<std::size_t>(classes), 0);
        for (const int value : colorClass) {
            ++size[static_cast<std::size_t>(value)];
        }
        // Fewer classes than colours means some class holds two or more, so the loop stops within
        // the array. Taking the lowest such class is a choice that does not depend on colour
        // numbers.
        int split = 0;
        while (size[static_cast<std::size_t>(split)] < 2) {
            ++split;
        }
        for (int member = 0; member < colors_; ++member) {
            if (colorClass[static_cast<std::size_t>(member)] != split) {
                continue;
            }
            std::vector<int> individualised(colorClass.size());
            for (std::size_t color = 0; color < colorClass.size(); ++color) {
                const bool other = colorClass[color] == split && static_cast<int>(color) != member;
                // Doubling opens a gap after each class for the members not singled out. With
                // classes {0, 0, 1} and member 1 the result is {1, 0, 2}: the member goes first,
                // its former equals next, and later classes keep their place. The class count
                // rises with each call, which bounds the recursion.
                individualised[color] = 2 * colorClass[color] + (other ? 1 : 0);
            }
            Search(Ranks(individualised), best);
        }
    }

    std::string Render(const std::vector<int>& colorClass) const
    {
        std::vector<Signature> signatures = ContainerSignatures(colorClass);
        // Sorting drops the container order. An empty signature sorts before the others, so two
        // empty containers beside AABB and ABAB at capacity 4 give "4|,,0011,0101".
        std::sort(signatures.begin(), signatures.end());
        // One character per unit means ranks need no separator within a container.
        static constexpr char Symbols[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        std::string text = std::to_string(capacity_) + "|";
        for (std::size_t c = 0; c < signatures.size(); ++c) {
            if (c > 0) {
                text += ',';
            }
            for (const int rank : signatures[c]) {
                text += Symbols[rank];
            }
        }
        return text;
    }

    int capacity_;
    int colors_ = 0;
    std::vector<std::vector<int>> units_;
};

}  // namespace

std::string CanonicalHash::CanonicalText(const Puzzle::PuzzleLayout& layout)
{
    return Canonicaliser(layout).Text();
}

std::string CanonicalHash::Of(const Puzzle::PuzzleLayout& layout)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char byte : CanonicalText(layout)) {
        // The product wraps modulo 2^64 by the rules of unsigned arithmetic, and the hash depends
        // on that.
        hash = (hash ^ byte) * 0x100000001b3ull;
    }
    // Room for sixteen digits and the terminator. Leading zeros are written out, so the length is
    // the same for every hash.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace Brimwell::Content
