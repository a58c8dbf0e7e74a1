// The entries of a list: their characters in a few large blocks. A run of entries made
// elsewhere (on another thread, say) joins a list with its block, without a copy of its
// characters, and a block can be shared with whoever else keeps the same lines (it is
// never changed while it is shared). A list made only of such runs keeps, besides the
// characters, where every sixteenth entry of a run starts (half a byte an entry): the
// others are found from there by their line feeds, so a list of millions of short result
// lines costs little more than its characters. Once an entry is put in one by one, each
// entry's place and length are kept (8 bytes). Entries keep their insertion order;
// putting one in among the others moves only the places, never the characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kavrel::platform {

class EntryStore {
  public:
    EntryStore() = default;
    // The entries whose characters follow one another in `chars`, entry k taking
    // lengths[k] of them and each followed by one line feed (the lengths and line feeds
    // add up to the size of chars).
    static EntryStore ofLines(std::string chars, std::vector<std::uint32_t> lengths);

    std::size_t size() const { return ofRuns() ? runEntries_ : entries_.size(); }
    bool empty() const { return size() == 0; }
    // Characters of all entries together.
    std::size_t characters() const { return characters_; }

    std::string_view operator[](std::size_t k) const;
    // The entry at k; std::out_of_range past the end.
    std::string_view at(std::size_t k) const;
    // Appends every entry, each followed by one line feed, to `text`.
    void appendLines(std::string& text) const;
    // The characters of a store made by ofLines, shared (null for any other store), and
    // whether each of its entries holds at least one character.
    struct Lines {
        std::shared_ptr<const std::string> chars;
        bool noneEmpty = false;
    };
    Lines lines() const;

    void push_back(std::string_view entry);
    void insert(std::size_t position, std::string_view entry);
    // Appends every entry of `more`, in its order, taking its blocks; `more` is left empty.
    void append(EntryStore&& more);
    // Room for `entries` more entries put in one by one.
    void reserve(std::size_t entries);
    // Empties the store and gives its memory back.
    void clear();

    // Where the last entry looked up lies, where the next one is usually found.
    struct Cursor {
        std::size_t block = static_cast<std::size_t>(-1);
        std::size_t k = 0;         // with runs: the entry ...
        std::uint64_t offset = 0;  // ... starts here in its block
    };

    // Walks the entries in order as string views.
    class const_iterator {
      public:
        const_iterator(const EntryStore& store, std::size_t k) : store_(&store), k_(k) {}
        std::string_view operator*() const { return store_->entry(k_, cursor_); }
        const_iterator& operator++() {
            ++k_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return k_ == other.k_; }

      private:
        const EntryStore* store_;
        std::size_t k_;
        mutable Cursor cursor_;
    };
    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {*this, size()}; }

  private:
    // Entry k; `cursor` is where to look first, and becomes the entry's place.
    std::string_view entry(std::size_t k, Cursor& cursor) const;
    std::string_view entryOfRuns(std::size_t k, Cursor& cursor) const;
    // Every entry's place and length, kept from now on instead of the runs' marks.
    void keepEveryPlace();

    // The blocks lie one after the other in one range of places: block b holds the
    // places bases_[b] onwards. New characters go at the end of the last block.
    std::vector<std::shared_ptr<std::string>> blocks_;
    std::vector<std::uint64_t> bases_;

    // A list made only of runs: block r holds run r, whose first entry is entry
    // runFirst_[r] of the list; marks_ from runMarks_[r] on hold the offsets in the block
    // of its entries 0, 16, 32 and so on. None when each place is kept in entries_.
    static constexpr std::size_t kMarkEvery = 16;
    std::vector<std::size_t> runFirst_;
    std::vector<std::size_t> runMarks_;
    std::vector<std::uint64_t> marks_;
    std::size_t runEntries_ = 0;
    bool ofRuns() const { return !runFirst_.empty(); }
    // The marks of a run of entries with these lengths, each followed by a line feed.
    void markRun(const std::vector<std::uint32_t>& lengths);

    // Each entry's place and length in one word: the place above the low kLengthBits bits,
    // the length in them; a length of kLongLength or more is kLongLength there and stands
    // in long_ under the entry's place (no two such entries share a place).
    static constexpr unsigned kLengthBits = 24;
    static constexpr std::uint64_t kLongLength = (std::uint64_t{1} << kLengthBits) - 1;
    static constexpr std::uint64_t kPlaces = std::uint64_t{1} << (64 - kLengthBits);
    std::uint64_t pack(std::uint64_t place, std::uint32_t length);
    std::uint64_t lengthAt(std::size_t k) const;
    std::vector<std::uint64_t> entries_;
    std::unordered_map<std::uint64_t, std::uint32_t> long_;
    std::size_t characters_ = 0;
    // The one block holds exactly the entries in order, each followed by a line feed.
    bool lines_ = false;
    bool noneEmpty_ = false;  // with lines_: no entry is empty
};

// Copies of the entries, for callers that compare or keep them as strings.
std::vector<std::string> entryTexts(const EntryStore& store);

}  // namespace kavrel::platform
