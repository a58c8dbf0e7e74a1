// The ids of a list that come again: for each id found more than once, the places (from 0)
// of its second and of its first, in the order of the second. One pass over the list with
// a table of the ids seen, found by their hashes (open addressing), instead of sorting
// them: the list is in file order, and nearly every id comes once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "core/parallel.h"

namespace kavrel::data {
namespace detail {

struct IdSlot {
    static constexpr std::size_t kEmpty = std::numeric_limits<std::size_t>::max();
    std::size_t hash = 0;
    std::size_t first = kEmpty;  // the place where the id came first
    bool again = false;          // whether it has come again
};

}  // namespace detail

// How many parts repeatedIds shares `count` ids out in: one a core for long lists.
inline std::size_t repeatedIdParts(std::size_t count) {
    return count < (std::size_t{1} << 15) ? 1 : core::threadCount();
}

// id(k) and hash(k) give the id of place k and its hash (equal ids, equal hashes). The ids
// are shared out among `parts` tables by their hashes, each filled on a core of its own
// (an id's places all fall in one table); the pairs of the tables are then put in order.
template <typename Id, typename Hash>
std::vector<std::pair<std::size_t, std::size_t>> repeatedIds(std::size_t count, Id&& id,
                                                             Hash&& hash, std::size_t parts = 1) {
    using Slot = detail::IdSlot;
    using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
    parts = std::max<std::size_t>(parts, 1);
    auto partOf = [parts](std::size_t h) {
        return parts == 1 ? 0 : static_cast<std::size_t>((h * 0x9e3779b97f4a7c15ULL) >> 32) % parts;
    };
    std::vector<Pairs> found(parts);
    core::forRowParts(parts, parts, [&](std::size_t part, std::size_t, std::size_t) {
        std::size_t mine = 0;
        for (std::size_t k = 0; k < count; ++k)
            mine += partOf(hash(k)) == part ? 1 : 0;
        // At most two slots in three taken, so that a search ends soon at an empty one.
        std::size_t capacity = 16;
        while (capacity - capacity / 3 < mine)
            capacity *= 2;
        std::vector<Slot> slots(capacity);
        Pairs& repeated = found[part];
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t h = hash(k);
            if (partOf(h) != part)
                continue;
            for (std::size_t s = h & (capacity - 1);; s = (s + 1) & (capacity - 1)) {
                Slot& slot = slots[s];
                if (slot.first == Slot::kEmpty) {
                    slot = {h, k, false};
                    break;
                }
                if (slot.hash == h && std::string_view(id(slot.first)) == std::string_view(id(k))) {
                    if (!slot.again)
                        repeated.emplace_back(k, slot.first);
                    slot.again = true;
                    break;
                }
            }
        }
    });
    Pairs all = std::move(found[0]);
    for (std::size_t part = 1; part < parts; ++part)
        all.insert(all.end(), found[part].begin(), found[part].end());
    std::sort(all.begin(), all.end());  // by the second place: each is in one pair only
    return all;
}

}  // namespace kavrel::data
