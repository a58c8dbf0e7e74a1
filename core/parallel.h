// Work on the rows of a large matrix shared out among the cores. Each row must depend
// only on what no other row changes, so that the result is the same, bit for bit, on any
// number of threads.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/thread_count.h"
#include "core/worker_pool.h"

namespace kavrel::core {

// The n x n passes share their rows out in ranges of at least this many: fewer rows are
// done on the calling thread, where handing them out would cost more than it saves.
inline constexpr std::size_t kRowsPerThread = 32;

// How many threads share `rows` rows with at least `rowsPerThread` on each: threadCount()
// at most, one when there are few rows.
inline std::size_t threadsForRows(std::size_t rows, std::size_t rowsPerThread) {
    return std::clamp<std::size_t>(rows / std::max<std::size_t>(rowsPerThread, 1), 1,
                                   threadCount());
}

// How many ranges `rows` rows are shared out in, with at least `rowsPerThread` in each:
// four for each thread, at most. A thread takes the next range as soon as it is free, so
// a thread the system starts late, or one that shares its core, holds up no pass.
inline std::size_t partsForRows(std::size_t rows, std::size_t rowsPerThread) {
    return std::clamp<std::size_t>(rows / std::max<std::size_t>(rowsPerThread, 1), 1,
                                   4 * threadCount());
}

// Calls work(part, first, last) for `parts` consecutive ranges of the rows 0..rows-1, on
// the worker threads and the calling thread.
template <typename Work>
void forRowParts(std::size_t rows, std::size_t parts, Work&& work) {
    if (parts <= 1) {
        work(std::size_t{0}, std::size_t{0}, rows);
        return;
    }
    runParts(parts, [&work, rows, parts](std::size_t t) {
        work(t, rows * t / parts, rows * (t + 1) / parts);
    });
}

// Calls work(first, last) for consecutive ranges of the rows 0..rows-1 (see partsForRows).
template <typename Work>
void forRowRanges(std::size_t rows, std::size_t rowsPerThread, Work&& work) {
    forRowParts(rows, partsForRows(rows, rowsPerThread),
                [&work](std::size_t, std::size_t first, std::size_t last) { work(first, last); });
}

// Sets up the pages of `bytes` bytes at `data`, memory just obtained and not used yet, on
// all cores, by writing a zero into each: one thread would wait on the system for tens of
// megabytes of fresh pages longer than it takes to fill them.
inline void setUpPages(void* data, std::size_t bytes) {
    constexpr std::size_t kPage = 4096, kPagesPerThread = 256;
    auto* const memory = static_cast<unsigned char*>(data);
    forRowRanges(bytes / kPage, kPagesPerThread, [memory](std::size_t first, std::size_t last) {
        for (std::size_t page = first; page < last; ++page)
            memory[page * kPage] = 0;
    });
}

// Calls work(first, last, found) for the ranges of forRowRanges, each with a vector of its
// own, and returns what they found, range after range: the order of a single pass.
template <typename Found, typename Work>
std::vector<Found> collectRowRanges(std::size_t rows, std::size_t rowsPerThread, Work&& work) {
    const std::size_t parts = partsForRows(rows, rowsPerThread);
    if (parts == 1) {
        std::vector<Found> all;
        work(std::size_t{0}, rows, all);
        return all;
    }
    std::vector<std::vector<Found>> found(parts);
    forRowParts(rows, parts, [&](std::size_t part, std::size_t first, std::size_t last) {
        // Filled here and moved once: the vectors of neighbouring parts share cache lines.
        std::vector<Found> mine;
        work(first, last, mine);
        found[part] = std::move(mine);
    });
    std::size_t total = 0;
    for (const auto& part : found)
        total += part.size();
    std::vector<Found> all;
    all.reserve(total);
    for (auto& part : found) {
        all.insert(all.end(), part.begin(), part.end());
        std::vector<Found>().swap(part);
    }
    return all;
}

}  // namespace kavrel::core
