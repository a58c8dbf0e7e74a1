// Texts of many results made on all cores, handed on in their order: a long list of
// result lines costs the time of its formatting divided among the cores.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/parallel.h"
#include "platform/entry_store.h"

namespace kavrel::reports {

// Makes the texts of results 0..count-1, each into `Lists` texts: make(k, texts) appends
// result k's texts to texts[0..Lists-1] (and does nothing else to them). The results go
// in batches; a batch is split into parts of `perPart` results made at the same time,
// each into stores of its own (one per list), and take(stores) gets the parts in order,
// on the calling thread, while the next batch is being made. make must only read what no
// other part changes. What make or take throws is thrown here, on the calling thread,
// once no thread works on the texts any more.
template <std::size_t Lists, typename Make, typename Take>
void makeEntries(std::size_t count, std::size_t perPart, Make&& make, Take&& take) {
    using Batch = std::vector<std::array<platform::EntryStore, Lists>>;
    perPart = std::max<std::size_t>(perPart, 1);
    const std::size_t parts = core::threadsForRows(count, perPart);
    const std::size_t perBatch = parts * perPart;
    auto makeBatch = [&](std::size_t start) {
        const std::size_t size = std::min(perBatch, count - start);
        Batch made(parts);
        core::forRowParts(size, parts, [&](std::size_t part, std::size_t first, std::size_t last) {
            // The texts go straight into the characters of the part's stores.
            std::array<std::string, Lists> chars;
            std::array<std::vector<std::uint32_t>, Lists> lengths;
            for (auto& each : lengths)
                each.reserve(last - first);
            for (std::size_t k = first; k < last; ++k) {
                std::array<std::size_t, Lists> before;
                for (std::size_t l = 0; l < Lists; ++l)
                    before[l] = chars[l].size();
                make(start + k, chars);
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
        return made;
    };
    if (count == 0)
        return;
    Batch ready = makeBatch(0);
    for (std::size_t start = 0; start < count; start += perBatch) {
        Batch next;
        const bool more = start + perBatch < count;
        // What the maker thread throws (no memory for the texts, say) is thrown here, once
        // it has ended. With one thread, or when the system gives none, the batch is made
        // after the take.
        std::exception_ptr failure;
        bool making = false;
        {
            std::jthread maker;
            if (more && core::threadCount() > 1) {
                try {
                    maker = std::jthread([&] {
                        try {
                            next = makeBatch(start + perBatch);
                        } catch (...) {
                            failure = std::current_exception();
                        }
                    });
                    making = true;
                } catch (const std::system_error&) {
                }
            }
            for (auto& stores : ready)
                take(stores);
        }
        if (failure)
            std::rethrow_exception(failure);
        if (more && !making)
            next = makeBatch(start + perBatch);
        ready = std::move(next);
    }
}

}  // namespace kavrel::reports
