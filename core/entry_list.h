// Entry lists: result texts that hold a sequence of entries, each followed by one line
// feed. Reading splits at line feeds and takes the non-empty pieces in order; reading
// never changes the list.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavrel::core {

void appendEntry(std::string& list, std::string_view entry);
std::vector<std::string_view> entries(std::string_view list);
bool hasEntries(std::string_view list);

// An entry list kept as blocks of text that the lists showing the same entries share: a
// test's millions of result lines then stand in memory once. Its text is its blocks one
// after the other; a block is never changed once it is here.
class EntryList {
  public:
    struct Block {
        std::shared_ptr<const std::string> text;
        // Each entry holds a character and ends with its line feed: no empty pieces.
        bool plain = false;
    };

    EntryList() = default;
    // A list of one block, the text.
    explicit EntryList(std::string text);
    EntryList& operator=(std::string text) { return *this = EntryList(std::move(text)); }

    // Appends a block. A block after one that does not end with a line feed is joined to
    // it, so that an entry never spans two blocks.
    void append(Block block);
    void clear();

    bool empty() const { return characters_ == 0; }
    // Characters of the whole text.
    std::size_t size() const { return characters_; }
    std::string text() const;
    const std::vector<Block>& blocks() const { return blocks_; }

    friend bool operator==(const EntryList& list, std::string_view text);

  private:
    std::vector<Block> blocks_;
    std::size_t characters_ = 0;
};

bool hasEntries(const EntryList& list);
std::vector<std::string_view> entries(const EntryList& list);

}  // namespace kavrel::core
