// The ids that come again against each pair of places looked at, with hashes that tell
// the ids apart, that collide in the table's slots, and that are all one, in one table
// and shared out among several.
#include "data/repeated_ids.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace kavrel::data {
namespace {

using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;

// For each id found more than once, (its second place, its first), by the second.
Pairs literally(const std::vector<std::string>& ids) {
    Pairs repeated;
    for (std::size_t k = 0; k < ids.size(); ++k) {
        std::size_t earlier = 0, first = 0;
        for (std::size_t j = 0; j < k; ++j)
            if (ids[j] == ids[k] && earlier++ == 0)
                first = j;
        if (earlier == 1)
            repeated.emplace_back(k, first);
    }
    return repeated;
}

TEST(RepeatedIds, AreTheSecondAndFirstPlaceOfEachIdThatComesAgain) {
    std::mt19937 random(4);
    const std::function<std::size_t(const std::string&)> hashes[] = {
        [](const std::string& id) { return std::hash<std::string>{}(id); },
        [](const std::string& id) { return std::hash<std::string>{}(id) << 20; },  // one slot
        [](const std::string&) { return std::size_t{7}; }};
    for (std::size_t count : {0, 1, 2, 10, 11, 500}) {
        // Ids from a few (many come again, some three times and more) and from many.
        for (int spread : {3, 50, 100000}) {
            std::uniform_int_distribution<int> pick(0, spread);
            std::vector<std::string> ids(count);
            for (std::string& id : ids)
                id = "s" + std::to_string(pick(random));
            for (const auto& hash : hashes)
                for (std::size_t parts : {1, 3}) {
                    const Pairs found = repeatedIds(
                        count, [&](std::size_t k) -> const std::string& { return ids[k]; },
                        [&](std::size_t k) { return hash(ids[k]); }, parts);
                    EXPECT_EQ(found, literally(ids))
                        << count << " ids from " << spread << " in " << parts << " parts";
                }
        }
    }
}

}  // namespace
}  // namespace kavrel::data
