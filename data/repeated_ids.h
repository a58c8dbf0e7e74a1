// The ids of a list that come again: for each id found more than once, the places (from 0)
// of its second and of its first, in the order of the second. One pass over the list with
// a table of the ids seen, found by their hashes (open addressing), instead of sorting
// them: the list is in file order, and nearly every id comes once.
#pragma once

#include <cstddef>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace kavrel::data {
namespace detail {

struct IdSlot {
    static constexpr std::size_t kEmpty = std::numeric_limits<std::size_t>::max();
    std::size_t hash = 0;
    std::size_t first = kEmpty;  // the place where the id came first
    bool again = false;          // whether it has come again
};

}  // namespace detail

// id(k) and hash(k) give the id of place k and its hash (equal ids, equal hashes).
template <typename Id, typename Hash>
std::vector<std::pair<std::size_t, std::size_t>> repeatedIds(std::size_t count, Id&& id,
                                                             Hash&& hash) {
    using Slot = detail::IdSlot;
    // At most two slots in three taken, so that a search ends soon at an empty one.
    std::size_t capacity = 16;
    while (capacity - capacity / 3 < count)
        capacity *= 2;
    std::vector<Slot> slots(capacity);
    std::vector<std::pair<std::size_t, std::size_t>> repeated;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t h = hash(k);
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
    return repeated;
}

}  // namespace kavrel::data
