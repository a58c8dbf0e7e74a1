#include "core/entry_list.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(entries("last").size(), 1u);
}

}  // namespace
}  // namespace kavrel::core
