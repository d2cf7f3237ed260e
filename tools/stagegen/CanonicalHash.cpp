#include "tools/stagegen/CanonicalHash.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

namespace Brimwell::Content {

namespace {

using Signature = std::vector<int>;

// Replaces each value by its rank among the distinct values, so only the order between descriptions
// survives and never which colour or container number they came from.
template <typename T>
std::vector<int> Ranks(const std::vector<T>& values)
{
    std::vector<T> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<int> ranks(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        ranks[i] = static_cast<int>(std::lower_bound(sorted.begin(), sorted.end(), values[i]) - sorted.begin());
    }
    return ranks;
}

int DistinctCount(const std::vector<int>& ranks)
{
    return ranks.empty() ? 0 : *std::max_element(ranks.begin(), ranks.end()) + 1;
}

}  // namespace

std::string CanonicalHash::CanonicalText(const Puzzle::PuzzleLayout& layout)
{
    const int colors = layout.ColorCount();
    const int containers = layout.ContainerCount();
    std::vector<std::vector<int>> units(static_cast<std::size_t>(containers));
    for (int c = 0; c < containers; ++c) {
        units[static_cast<std::size_t>(c)] = layout.CopyContainer(c);
    }

    // Colour classes start equal apart from how many units each colour has, and are refined until the
    // number of classes stops growing.
    std::vector<int> counts(static_cast<std::size_t>(colors));
    for (int color = 0; color < colors; ++color) {
        counts[static_cast<std::size_t>(color)] = layout.CountUnits(color);
    }
    std::vector<int> colorClass = Ranks(counts);
    std::vector<Signature> containerSignature(static_cast<std::size_t>(containers));
    for (int round = 0; round <= colors; ++round) {
        for (int c = 0; c < containers; ++c) {
            auto& signature = containerSignature[static_cast<std::size_t>(c)];
            signature.clear();
            for (int unit : units[static_cast<std::size_t>(c)]) {
                signature.push_back(colorClass[static_cast<std::size_t>(unit)]);
            }
        }
        const std::vector<int> containerRank = Ranks(containerSignature);
        std::vector<std::pair<int, std::vector<std::pair<int, int>>>> colorSignature(static_cast<std::size_t>(colors));
        for (int color = 0; color < colors; ++color) {
            colorSignature[static_cast<std::size_t>(color)].first = colorClass[static_cast<std::size_t>(color)];
        }
        for (int c = 0; c < containers; ++c) {
            const auto& list = units[static_cast<std::size_t>(c)];
            for (std::size_t slot = 0; slot < list.size(); ++slot) {
                colorSignature[static_cast<std::size_t>(list[slot])].second.emplace_back(
                    containerRank[static_cast<std::size_t>(c)], static_cast<int>(slot));
            }
        }
        for (auto& entry : colorSignature) {
            std::sort(entry.second.begin(), entry.second.end());
        }
        std::vector<int> refined = Ranks(colorSignature);
        const bool stable = DistinctCount(refined) == DistinctCount(colorClass);
        colorClass = std::move(refined);
        if (stable) {
            break;
        }
    }
    for (int c = 0; c < containers; ++c) {
        auto& signature = containerSignature[static_cast<std::size_t>(c)];
        signature.clear();
        for (int unit : units[static_cast<std::size_t>(c)]) {
            signature.push_back(colorClass[static_cast<std::size_t>(unit)]);
        }
    }
    std::sort(containerSignature.begin(), containerSignature.end());

    static constexpr char Symbols[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string text = std::to_string(layout.Capacity()) + "|";
    for (std::size_t c = 0; c < containerSignature.size(); ++c) {
        if (c > 0) {
            text += ',';
        }
        for (int rank : containerSignature[c]) {
            text += Symbols[rank];
        }
    }
    return text;
}

std::string CanonicalHash::Of(const Puzzle::PuzzleLayout& layout)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char byte : CanonicalText(layout)) {
        hash = (hash ^ byte) * 0x100000001b3ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace Brimwell::Content
