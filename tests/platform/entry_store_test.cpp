// The entries of a list kept in blocks: what goes in comes out in its place, whether it
// came one by one, put in among the others, or as a run made elsewhere.
#include "platform/entry_store.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace kavrel::platform {
namespace {

EntryStore lines(const std::vector<std::string>& entries) {
    std::string chars;
    std::vector<std::uint32_t> lengths;
    for (const std::string& entry : entries) {
        chars += entry + "\n";
        lengths.push_back(static_cast<std::uint32_t>(entry.size()));
    }
    return EntryStore::ofLines(chars, lengths);
}

TEST(EntryStoreTest, KeepsEveryEntryInItsPlaceAcrossBlocks) {
    EntryStore store;
    store.push_back("first");
    EntryStore run = lines({"a", "", "bc"});
    store.append(std::move(run));
    EXPECT_TRUE(run.empty());
    // Single entries after a run go at the end of its block; one put in among the
    // others moves only its place.
    store.push_back("last");
    store.insert(1, "second");
    store.append(lines({"x"}));
    store.append(EntryStore());
    EXPECT_EQ(entryTexts(store),
              (std::vector<std::string>{"first", "second", "a", "", "bc", "last", "x"}));
    EXPECT_EQ(store.characters(), 5u + 6 + 1 + 0 + 2 + 4 + 1);
    EXPECT_EQ(store.at(6), "x");
    EXPECT_THROW(store.at(7), std::out_of_range);

    std::string text = "before\n";
    store.appendLines(text);
    EXPECT_EQ(text, "before\nfirst\nsecond\na\n\nbc\nlast\nx\n");
    // A run as it was made gives its block whole.
    text.clear();
    lines({"p", "q"}).appendLines(text);
    EXPECT_EQ(text, "p\nq\n");

    store.clear();
    EXPECT_TRUE(store.empty());
    EXPECT_EQ(store.characters(), 0u);
    store.push_back("again");
    EXPECT_EQ(store[0], "again");
}

// A run's characters can be kept elsewhere as well: the store never changes them, new
// entries start a block of their own instead.
TEST(EntryStoreTest, SharesARunsLinesAndNeverChangesThem) {
    EntryStore store = lines({"a", "bc"});
    const EntryStore::Lines shared = store.lines();
    ASSERT_TRUE(shared.chars);
    EXPECT_EQ(*shared.chars, "a\nbc\n");
    EXPECT_TRUE(shared.noneEmpty);
    store.push_back("d");
    store.insert(0, "z");
    EXPECT_EQ(*shared.chars, "a\nbc\n");
    EXPECT_EQ(entryTexts(store), (std::vector<std::string>{"z", "a", "bc", "d"}));
    // Only a run as it was made has its lines; an empty entry is told.
    EXPECT_FALSE(store.lines().chars);
    EXPECT_FALSE(lines({"a", "", "b"}).lines().noneEmpty);
    EXPECT_EQ(*lines({}).lines().chars, "");
}

// An entry of sixteen megabytes or more keeps its whole length, wherever it goes.
TEST(EntryStoreTest, KeepsLongEntriesWhole) {
    const std::string longest((16u << 20) + 5, 'w');
    const std::string edge((16u << 20) - 1, 'e');
    EntryStore store;
    store.push_back("a");
    store.push_back(longest);
    store.append(lines({"b", edge, longest.substr(1), ""}));
    store.insert(0, edge);
    ASSERT_EQ(store.size(), 7u);
    EXPECT_TRUE(store[0] == edge);
    EXPECT_EQ(store[1], "a");
    EXPECT_TRUE(store[2] == longest);
    EXPECT_EQ(store[3], "b");
    EXPECT_TRUE(store[4] == edge);
    EXPECT_TRUE(store[5] == longest.substr(1));
    EXPECT_EQ(store[6], "");
    EXPECT_EQ(store.characters(), 2 * edge.size() + 2 * longest.size() + 1);
}

// Lists made of runs find each entry from the nearest mark by its line feeds; once an
// entry comes one by one, they keep every place. Either way, every entry, looked up on its
// own or walked to from anywhere, is the one that went in.
TEST(EntryStoreTest, FindsEveryEntryOfRunsAndOfPlaces) {
    std::mt19937 random(7);
    auto word = [&] { return std::string(random() % 4, static_cast<char>('a' + random() % 26)); };
    for (int round = 0; round < 40; ++round) {
        EntryStore store;
        std::vector<std::string> model;
        const bool oneByOne = round % 2 == 1;  // an entry put in among runs, now and then
        for (int step = 0; step < 12; ++step) {
            if (oneByOne && random() % 5 == 0) {
                const std::size_t at = random() % (model.size() + 1);
                const std::string entry = word();
                store.insert(at, entry);
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), entry);
                continue;
            }
            // Runs of 0 to 70 entries: none, fewer than a mark's distance, several marks.
            std::vector<std::string> run(random() % 71);
            for (std::string& entry : run)
                entry = word();
            store.append(lines(run));
            model.insert(model.end(), run.begin(), run.end());
        }
        ASSERT_EQ(store.size(), model.size());
        EXPECT_EQ(entryTexts(store), model);
        std::size_t characters = 0;
        std::string text;
        for (std::size_t k = 0; k < model.size(); ++k) {
            EXPECT_EQ(store[k], model[k]) << k;
            characters += model[k].size();
            text += model[k] + "\n";
        }
        EXPECT_EQ(store.characters(), characters);
        std::string appended;
        store.appendLines(appended);
        EXPECT_EQ(appended, text);
        for (int walk = 0; walk < 10 && !model.empty(); ++walk) {
            const std::size_t from = random() % model.size();
            EntryStore::const_iterator entry(store, from);
            for (std::size_t k = from; k < model.size(); ++k, ++entry)
                ASSERT_EQ(*entry, model[k]) << from << " " << k;
        }
    }
}

// Entries that hold line feeds of their own are kept whole all the same.
TEST(EntryStoreTest, KeepsEntriesWithLineFeedsOfTheirOwn) {
    EntryStore store = EntryStore::ofLines("a\nb\nc\n", {3, 1});
    store.append(lines({"d", "e"}));
    EXPECT_EQ(entryTexts(store), (std::vector<std::string>{"a\nb", "c", "d", "e"}));
    // Told apart from bytes a line feed's bits are part of (0x8a, 0x0b), a word at a time.
    const std::string near = "\x8a\x0b\x09\x1a\x8a\x8a\x0b\x08";
    const std::string inside = near + "x\ny" + near;
    const std::string chars = "abcdefghij\n" + inside + "\n" + near + "\n";
    EntryStore words = EntryStore::ofLines(chars, {10, static_cast<std::uint32_t>(inside.size()),
                                                   static_cast<std::uint32_t>(near.size())});
    EXPECT_EQ(entryTexts(words), (std::vector<std::string>{"abcdefghij", inside, near}));
}

TEST(EntryStoreTest, RefusesLengthsThatDoNotMatchTheCharacters) {
    EXPECT_THROW(EntryStore::ofLines("ab\n", {3}), std::invalid_argument);
    EXPECT_THROW(EntryStore::ofLines("ab", {2}), std::invalid_argument);
}

}  // namespace
}  // namespace kavrel::platform
