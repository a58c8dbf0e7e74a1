#include "analysis/components.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <utility>

#include "analysis/closure.h"
#include "analysis/transpose.h"
#include "core/parallel.h"

namespace kavrel::analysis {
namespace {

constexpr std::size_t kBits = core::BitRelation::kWordBits;

// A set of observations 0..n-1 as bits, all of them to begin with.
class Unvisited {
  public:
    explicit Unvisited(std::size_t n) : words_((n + kBits - 1) / kBits, ~std::uint64_t{0}) {
        if (n % kBits != 0)
            words_.back() = (std::uint64_t{1} << (n % kBits)) - 1;
    }
    bool has(std::size_t v) const { return (words_[v / kBits] >> (v % kBits)) & 1u; }
    void take(std::size_t v) { words_[v / kBits] &= ~(std::uint64_t{1} << (v % kBits)); }
    std::uint64_t word(std::size_t w) const { return words_[w]; }
    std::size_t words() const { return words_.size(); }

  private:
    std::vector<std::uint64_t> words_;
};

// Depth-first search from `root` over the unvisited observations of `relation`, taking
// each one it reaches; calls finished(v) as each search of a row ends (the post-order).
// A row's words are read from where its search stood, so each row is read once.
template <typename Finished>
void search(const core::BitRelation& relation, std::size_t root, Unvisited& unvisited,
            Finished&& finished) {
    struct Frame {
        std::size_t v;
        std::size_t word;  // the first word of v's row that may hold an unvisited one
    };
    std::vector<Frame> path{{root, 0}};
    unvisited.take(root);
    while (!path.empty()) {
        Frame& top = path.back();
        const std::uint64_t* row = relation.row(top.v);
        std::uint64_t found = 0;
        while (top.word < unvisited.words() &&
               (found = row[top.word] & unvisited.word(top.word)) == 0)
            ++top.word;
        if (found == 0) {
            finished(top.v);
            path.pop_back();
            continue;
        }
        const std::size_t next =
            top.word * kBits + static_cast<std::size_t>(std::countr_zero(found));
        unvisited.take(next);
        path.push_back({next, 0});
    }
}

std::size_t rowCount(std::ptrdiff_t n) {
    return static_cast<std::size_t>(std::max<std::ptrdiff_t>(n, 0));
}

// Calls found(i, j) (from 0) for the violations in the row of observation j: the members i
// of j's component, in increasing order, with own[j] > cost[j][i]; stops when it answers
// false, and then answers false itself.
template <typename Found>
bool scanRow(const Components& components, const ComponentMembers& members,
             const core::Matrix& cost, std::ptrdiff_t columns, const double* own, std::size_t j,
             Found&& found) {
    const auto c = static_cast<std::size_t>(components.of[j]);
    if (components.sizes[c] < 2)
        return true;
    const double* costs = core::rowStart(cost, columns, static_cast<std::ptrdiff_t>(j) + 1);
    for (std::size_t k = members.start[c]; k < members.start[c + 1]; ++k) {
        const auto i = static_cast<std::size_t>(members.observations[k]);
        if (i != j && own[j] > costs[i] && !found(i, j))
            return false;
    }
    return true;
}

}  // namespace

ComponentMembers membersOf(const Components& components) {
    ComponentMembers m;
    m.start.assign(components.count() + 1, 0);
    for (std::size_t c = 0; c < components.count(); ++c)
        m.start[c + 1] = m.start[c] + static_cast<std::size_t>(components.sizes[c]);
    m.observations.resize(components.of.size());
    std::vector<std::size_t> at(m.start.begin(), m.start.end() - 1);
    for (std::size_t v = 0; v < components.of.size(); ++v)
        m.observations[at[static_cast<std::size_t>(components.of[v])]++] =
            static_cast<std::int32_t>(v);
    return m;
}

Components strongComponents(const core::BitRelation& relation, std::size_t n) {
    std::vector<std::size_t> finished;
    finished.reserve(n);
    Unvisited first(n);
    for (std::size_t root = 0; root < n; ++root)
        if (first.has(root))
            search(relation, root, first, [&](std::size_t v) { finished.push_back(v); });

    core::BitRelation transposed(n);
    transposeBits(relation, n, transposed);
    Components components;
    components.of.assign(n, -1);
    Unvisited second(n);
    for (auto at = finished.rbegin(); at != finished.rend(); ++at) {
        if (!second.has(*at))
            continue;
        const auto number = static_cast<std::int32_t>(components.count());
        std::int32_t size = 0;
        search(transposed, *at, second, [&](std::size_t v) {
            components.of[v] = number;
            ++size;
        });
        components.sizes.push_back(size);
    }
    return components;
}

std::vector<ObservationPair> violatingPairsOfComponents(const Components& components,
                                                        const core::Matrix& cost,
                                                        std::ptrdiff_t columns, std::ptrdiff_t n,
                                                        const double* own) {
    const ComponentMembers members = membersOf(components);
    const std::size_t rows = rowCount(n);
    // Row by row the pairs come ordered by j, then i; a counting sort on i, stable, puts
    // them in the order i, then j. Each part of the rows counts its own pairs by i and
    // puts them where they go, the parts in order for each i.
    const std::size_t parts = core::partsForRows(rows, core::kRowsPerThread);
    std::vector<std::vector<ObservationPair>> found(parts);
    std::vector<std::vector<std::size_t>> at(parts);
    core::forRowParts(rows, parts, [&](std::size_t part, std::size_t first, std::size_t last) {
        std::vector<ObservationPair> mine;
        for (std::size_t j = first; j < last; ++j)
            scanRow(components, members, cost, columns, own, j, [&](std::size_t i, std::size_t jj) {
                mine.push_back(
                    {static_cast<std::int32_t>(i + 1), static_cast<std::int32_t>(jj + 1)});
                return true;
            });
        std::vector<std::size_t> counts(rows, 0);
        for (const ObservationPair& pair : mine)
            ++counts[static_cast<std::size_t>(pair.i) - 1];
        found[part] = std::move(mine);
        at[part] = std::move(counts);
    });
    std::size_t next = 0;
    for (std::size_t i = 0; i < rows; ++i)
        for (std::size_t part = 0; part < parts; ++part)
            next += std::exchange(at[part][i], next);
    std::vector<ObservationPair> pairs;
    pairs.reserve(next);
    core::setUpPages(pairs.data(), next * sizeof(ObservationPair));
    pairs.resize(next);
    core::forRowParts(parts, parts, [&](std::size_t part, std::size_t, std::size_t) {
        for (const ObservationPair& pair : found[part])
            pairs[at[part][static_cast<std::size_t>(pair.i) - 1]++] = pair;
        std::vector<ObservationPair>().swap(found[part]);
    });
    return pairs;
}

namespace {

// Calls found(i, j) (from 0) for the violations of at most 64 observations in the order i
// then j, from the closure of `direct` by Warshall's loop on its words; stops when it
// answers false.
template <typename Found>
void forViolationsInOneWord(const core::BitRelation& direct, const core::Matrix& cost,
                            std::ptrdiff_t columns, std::ptrdiff_t n, const double* own,
                            Found&& found) {
    const std::size_t rows = rowCount(n);
    std::uint64_t reach[kBits];
    for (std::size_t i = 0; i < rows; ++i)
        reach[i] = direct.row(i)[0];
    closeWords(reach, rows);
    // i and j != i share a component when each reaches the other.
    for (std::size_t i = 0; i < rows; ++i)
        for (std::uint64_t left = reach[i] & ~(std::uint64_t{1} << i); left != 0;
             left &= left - 1) {
            const auto j = static_cast<std::size_t>(std::countr_zero(left));
            if (((reach[j] >> i) & 1u) &&
                own[j] > core::rowStart(cost, columns, static_cast<std::ptrdiff_t>(j) + 1)[i] &&
                !found(i, j))
                return;
        }
}

}  // namespace

std::vector<ObservationPair> violatingPairsInOneWord(const core::BitRelation& direct,
                                                     const core::Matrix& cost,
                                                     std::ptrdiff_t columns, std::ptrdiff_t n,
                                                     const double* own) {
    std::vector<ObservationPair> pairs;
    forViolationsInOneWord(direct, cost, columns, n, own, [&](std::size_t i, std::size_t j) {
        pairs.push_back({static_cast<std::int32_t>(i + 1), static_cast<std::int32_t>(j + 1)});
        return true;
    });
    return pairs;
}

bool anyViolatingPairInOneWord(const core::BitRelation& direct, const core::Matrix& cost,
                               std::ptrdiff_t columns, std::ptrdiff_t n, const double* own) {
    bool any = false;
    forViolationsInOneWord(direct, cost, columns, n, own, [&](std::size_t, std::size_t) {
        any = true;
        return false;
    });
    return any;
}

bool anyViolatingPairOfComponents(const Components& components, const core::Matrix& cost,
                                  std::ptrdiff_t columns, std::ptrdiff_t n, const double* own) {
    const ComponentMembers members = membersOf(components);
    std::atomic<bool> any{false};
    core::forRowRanges(rowCount(n), core::kRowsPerThread, [&](std::size_t first, std::size_t last) {
        for (std::size_t j = first; j < last && !any.load(std::memory_order_relaxed); ++j)
            if (!scanRow(components, members, cost, columns, own, j,
                         [](std::size_t, std::size_t) { return false; }))
                any = true;
    });
    return any;
}

}  // namespace kavrel::analysis
