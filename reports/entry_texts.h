// Texts of many results made on all cores, handed on in their order: a long list of
// result lines costs the time of its formatting divided among the cores.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/parallel.h"
#include "platform/entry_store.h"

namespace kavrel::reports {

// Makes the texts of results 0..count-1, each into `Lists` texts: make(k, texts) appends
// result k's texts to texts[0..Lists-1] (and does nothing else to them). The results are
// split into parts of `perPart`, made on all cores (a thread takes the next part as soon
// as it is free), each into stores of its own, one per list; take(stores) then gets the
// parts in order, on the calling thread. make must only read what no other part changes.
// What make or take throws is thrown here, once no thread works on the texts any more.
template <std::size_t Lists, typename Make, typename Take>
void makeEntries(std::size_t count, std::size_t perPart, Make&& make, Take&& take) {
    if (count == 0)
        return;
    perPart = std::max<std::size_t>(perPart, 1);
    const std::size_t parts = (count + perPart - 1) / perPart;
    std::vector<std::array<platform::EntryStore, Lists>> made(parts);
    core::forRowParts(parts, parts, [&](std::size_t part, std::size_t, std::size_t) {
        const std::size_t first = part * perPart;
        const std::size_t last = std::min(count, first + perPart);
        // The texts go straight into the characters of the part's stores.
        std::array<std::string, Lists> chars;
        std::array<std::vector<std::uint32_t>, Lists> lengths;
        for (auto& each : lengths)
            each.reserve(last - first);
        for (std::size_t k = first; k < last; ++k) {
            std::array<std::size_t, Lists> before;
            for (std::size_t l = 0; l < Lists; ++l)
                before[l] = chars[l].size();
            make(k, chars);
            for (std::size_t l = 0; l < Lists; ++l) {
                lengths[l].push_back(static_cast<std::uint32_t>(chars[l].size() - before[l]));
                chars[l] += '\n';
            }
        }
        // Each entry with its line feed, as an entry list holds it; no room to spare.
        for (std::size_t l = 0; l < Lists; ++l) {
            chars[l].shrink_to_fit();
            made[part][l] =
                platform::EntryStore::ofLines(std::move(chars[l]), std::move(lengths[l]));
        }
    });
    for (auto& stores : made)
        take(stores);
}

}  // namespace kavrel::reports
