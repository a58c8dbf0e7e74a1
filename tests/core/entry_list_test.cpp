/*
 * Checks lists of text entries, each ended by a newline, held either as one string or as an
 * EntryList of shared constant blocks. hasEntries and entries accept both forms and pass over
 * empty pieces. An EntryList must read exactly like its blocks' texts joined together, even where
 * an entry runs from one block into the next.
 */
#include "core/entry_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavrel::core {
namespace {

TEST(EntryList, AppendsAndReadsInOrder) {
    std::string list;
    EXPECT_FALSE(hasEntries(list));
    appendEntry(list, "1(P) - 3(Q): 0.95");
    appendEntry(list, "2(P) - 3(Q): 0.9");
    EXPECT_EQ(list, "1(P) - 3(Q): 0.95\n2(P) - 3(Q): 0.9\n");
    EXPECT_TRUE(hasEntries(list));
    auto pieces = entries(list);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], "1(P) - 3(Q): 0.95");
    EXPECT_EQ(pieces[1], "2(P) - 3(Q): 0.9");
}

TEST(EntryList, SkipsEmptyPieces) {
    auto pieces = entries("\na\n\nb\n");
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], "a");
    EXPECT_EQ(pieces[1], "b");
    EXPECT_FALSE(hasEntries("\n\n"));
    // The last piece counts even without a newline to end it.
    EXPECT_EQ(entries("last").size(), 1u);
}

// An entry list of blocks reads as the text of its blocks one after the other.
TEST(EntryList, ReadsAsItsBlocksInOrder) {
    auto block = [](std::string text, bool plain) {
        // The caller supplies plain; here it is false for the texts that hold empty entries or
        // leave their last entry open.
        return EntryList::Block{std::make_shared<const std::string>(std::move(text)), plain};
    };
    EntryList list;
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(hasEntries(list));
    // An empty block is dropped, so it adds nothing to blocks().
    list.append(block("", true));
    EXPECT_TRUE(list.blocks().empty());
    list.append(block("\n\n", false));
    EXPECT_FALSE(hasEntries(list));
    list.append(block("a\nb\n", true));
    // A block that does not end its last entry is joined by the next one.
    list.append(block("c", false));
    list.append(block("d\n\ne\n", false));
    EXPECT_EQ(list, "\n\na\nb\ncd\n\ne\n");
    EXPECT_EQ(list.text(), "\n\na\nb\ncd\n\ne\n");
    EXPECT_EQ(list.size(), list.text().size());
    // The first text is one character longer than the list; the second has the same length but
    // differs inside the second block.
    EXPECT_FALSE(list == "\n\na\nb\ncd\n\ne\nf");
    EXPECT_FALSE(list == "\n\na\nX\ncd\n\ne\n");
    // Four non-empty blocks were appended, but "c" and the block after it became one, which keeps
    // "cd" in one piece.
    ASSERT_EQ(list.blocks().size(), 3u);
    EXPECT_FALSE(list.blocks().back().plain);
    EXPECT_TRUE(hasEntries(list));
    EXPECT_EQ(entries(list), (std::vector<std::string_view>{"a", "b", "cd", "e"}));
    list = "x\n";
    EXPECT_EQ(list, "x\n");
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list, "");
}

}  // namespace
}  // namespace kavrel::core
