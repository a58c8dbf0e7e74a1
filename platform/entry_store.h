// The entries of a list: their characters in one growing block, and for each entry where
// it starts and how long it is (12 bytes). A list of millions of short result lines then
// costs little more than its characters, and appending a run of entries copies each
// character once. Entries keep their insertion order; putting one in among the others
// moves only the places, never the characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavrel::platform {

class EntryStore {
  public:
    EntryStore() = default;
    // The entries whose characters follow one another in `chars`, lengths[k] of them for
    // entry k (the lengths add up to the size of chars).
    EntryStore(std::string chars, std::vector<std::uint32_t> lengths);

    std::size_t size() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }
    // Characters of all entries together.
    std::size_t characters() const { return chars_.size(); }
    // Appends every entry, each followed by one line feed, to `text`.
    void appendLines(std::string& text) const;

    std::string_view operator[](std::size_t k) const {
        return std::string_view(chars_).substr(starts_[k], lengths_[k]);
    }
    // The entry at k; std::out_of_range past the end.
    std::string_view at(std::size_t k) const;

    void push_back(std::string_view entry);
    void insert(std::size_t position, std::string_view entry);
    // Appends every entry of `more`, in its order.
    void append(const EntryStore& more);
    // Room for `entries` more entries of `characters` characters in all.
    void reserve(std::size_t entries, std::size_t characters);
    // Empties the store and gives its memory back.
    void clear();

    // Walks the entries in order as string views.
    class const_iterator {
      public:
        const_iterator(const EntryStore& store, std::size_t k) : store_(&store), k_(k) {}
        std::string_view operator*() const { return (*store_)[k_]; }
        const_iterator& operator++() {
            ++k_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return k_ == other.k_; }

      private:
        const EntryStore* store_;
        std::size_t k_;
    };
    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {*this, size()}; }

  private:
    std::string chars_;
    std::vector<std::uint64_t> starts_;
    std::vector<std::uint32_t> lengths_;
};

// Copies of the entries, for callers that compare or keep them as strings.
std::vector<std::string> entryTexts(const EntryStore& store);

}  // namespace kavrel::platform
