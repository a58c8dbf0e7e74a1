#include "platform/entry_store.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/prefault.h"

namespace kavrel::platform {
namespace {

std::uint32_t lengthOf(std::string_view entry) {
    // A line longer than 4 GB cannot be shown or kept by any list.
    if (entry.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("list entry too long");
    return static_cast<std::uint32_t>(entry.size());
}

// The line feeds in `text`, eight bytes at a time: a byte of a word is a line feed when
// its exclusive or with one is zero, which the high bit of each byte below tells exactly;
// the product adds the eight bits up in the top byte.
std::size_t lineFeedsIn(std::string_view text) {
    constexpr std::uint64_t lows = 0x7f7f7f7f7f7f7f7f, ones = 0x0101010101010101;
    std::size_t count = 0, k = 0;
    for (; k + 8 <= text.size(); k += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + k, 8);
        const std::uint64_t x = word ^ (ones * '\n');
        const std::uint64_t feeds = (~(((x & lows) + lows) | x | lows) >> 7) * ones;
        count += static_cast<std::size_t>(feeds >> 56);
    }
    return count + static_cast<std::size_t>(std::count(text.begin() + k, text.end(), '\n'));
}

}  // namespace

EntryStore EntryStore::ofLines(std::string chars, std::vector<std::uint32_t> lengths) {
    EntryStore store;
    std::uint64_t start = 0;
    bool noneEmpty = true;
    bool endsOfLines = true;  // each entry is followed by its line feed
    for (std::uint32_t length : lengths) {
        start += length;
        endsOfLines = endsOfLines && start < chars.size() && chars[start] == '\n';
        start += 1;
        store.characters_ += length;
        noneEmpty = noneEmpty && length > 0;
    }
    if (start != chars.size())
        throw std::invalid_argument("list entries: lengths and characters differ");
    store.lines_ = true;
    store.noneEmpty_ = noneEmpty;
    if (chars.empty())
        return store;
    // Entries found by their line feeds must hold none of their own; a store of other
    // entries keeps every place.
    const bool runOfLines = endsOfLines && lineFeedsIn(chars) == lengths.size();
    if (runOfLines) {
        store.runFirst_.push_back(0);
        store.runMarks_.push_back(0);
        store.markRun(lengths);
        store.runEntries_ = lengths.size();
    } else {
        store.entries_.reserve(lengths.size());
        std::uint64_t place = 0;
        for (std::uint32_t length : lengths) {
            store.entries_.push_back(store.pack(place, length));
            place += std::uint64_t{length} + 1;
        }
    }
    store.blocks_.push_back(std::make_shared<std::string>(std::move(chars)));
    store.bases_.push_back(0);
    return store;
}

void EntryStore::markRun(const std::vector<std::uint32_t>& lengths) {
    marks_.reserve(marks_.size() + (lengths.size() + kMarkEvery - 1) / kMarkEvery);
    std::uint64_t offset = 0;
    for (std::size_t k = 0; k < lengths.size(); ++k) {
        if (k % kMarkEvery == 0)
            marks_.push_back(offset);
        offset += std::uint64_t{lengths[k]} + 1;
    }
}

EntryStore::Lines EntryStore::lines() const {
    if (!lines_)
        return {};
    if (blocks_.empty())
        return {std::make_shared<const std::string>(), true};
    return {blocks_.front(), noneEmpty_};
}

std::uint64_t EntryStore::pack(std::uint64_t place, std::uint32_t length) {
    if (place >= kPlaces)
        throw std::length_error("list entries: more characters than a list can hold");
    if (length >= kLongLength) {
        long_[place] = length;
        return place << kLengthBits | kLongLength;
    }
    return place << kLengthBits | length;
}

std::uint64_t EntryStore::lengthAt(std::size_t k) const {
    const std::uint64_t length = entries_[k] & kLongLength;
    return length == kLongLength ? long_.at(entries_[k] >> kLengthBits) : length;
}

std::string_view EntryStore::entry(std::size_t k, Cursor& cursor) const {
    if (ofRuns())
        return entryOfRuns(k, cursor);
    const std::uint64_t place = entries_[k] >> kLengthBits;
    const std::uint64_t length = lengthAt(k);
    std::size_t& block = cursor.block;
    const auto inBlock = [&](std::size_t b) {
        return b < blocks_.size() && bases_[b] <= place &&
               place - bases_[b] + length <= blocks_[b]->size();
    };
    if (!inBlock(block)) {
        // The last block whose base is at most the place.
        block = static_cast<std::size_t>(std::upper_bound(bases_.begin(), bases_.end(), place) -
                                         bases_.begin()) -
                1;
    }
    return std::string_view(*blocks_[block]).substr(place - bases_[block], length);
}

std::string_view EntryStore::entryOfRuns(std::size_t k, Cursor& cursor) const {
    const auto runEnd = [&](std::size_t r) {
        return r + 1 < runFirst_.size() ? runFirst_[r + 1] : runEntries_;
    };
    std::size_t r = cursor.block;
    const bool sameRun = r < runFirst_.size() && runFirst_[r] <= k && k < runEnd(r);
    if (!sameRun)
        r = static_cast<std::size_t>(std::upper_bound(runFirst_.begin(), runFirst_.end(), k) -
                                     runFirst_.begin()) -
            1;
    // From the cursor when it is at most a mark's distance before k, else from k's mark.
    std::size_t from = cursor.k;
    std::uint64_t offset = cursor.offset;
    if (!sameRun || from > k || k - from >= kMarkEvery) {
        const std::size_t mark = (k - runFirst_[r]) / kMarkEvery;
        from = runFirst_[r] + mark * kMarkEvery;
        offset = marks_[runMarks_[r] + mark];
    }
    const std::string& chars = *blocks_[r];
    const auto lineEnd = [&](std::uint64_t at) {
        return static_cast<std::uint64_t>(
            static_cast<const char*>(std::memchr(chars.data() + at, '\n', chars.size() - at)) -
            chars.data());
    };
    for (; from < k; ++from)
        offset = lineEnd(offset) + 1;
    cursor = {r, k, offset};
    return std::string_view(chars).substr(offset, lineEnd(offset) - offset);
}

void EntryStore::keepEveryPlace() {
    if (!ofRuns())
        return;
    std::vector<std::uint64_t> places;
    places.reserve(runEntries_);
    Cursor cursor;
    for (std::size_t k = 0; k < runEntries_; ++k) {
        const std::string_view entry = entryOfRuns(k, cursor);
        places.push_back(pack(bases_[cursor.block] + cursor.offset, lengthOf(entry)));
    }
    entries_ = std::move(places);
    std::vector<std::size_t>().swap(runFirst_);
    std::vector<std::size_t>().swap(runMarks_);
    std::vector<std::uint64_t>().swap(marks_);
    runEntries_ = 0;
}

std::string_view EntryStore::operator[](std::size_t k) const {
    Cursor cursor;
    return entry(k, cursor);
}

std::string_view EntryStore::at(std::size_t k) const {
    if (k >= size())
        throw std::out_of_range("list entry");
    return (*this)[k];
}

void EntryStore::appendLines(std::string& text) const {
    if (lines_ && blocks_.size() == 1) {
        text.append(*blocks_.front());
        return;
    }
    if (ofRuns()) {
        // Each block is its run's entries with their line feeds.
        text.reserve(text.size() + characters_ + size());
        for (const auto& block : blocks_)
            text.append(*block);
        return;
    }
    text.reserve(text.size() + characters_ + size());
    for (std::string_view entry : *this) {
        text.append(entry);
        text.push_back('\n');
    }
}

void EntryStore::push_back(std::string_view entry) {
    insert(size(), entry);
}

void EntryStore::insert(std::size_t position, std::string_view entry) {
    const std::uint32_t length = lengthOf(entry);
    keepEveryPlace();
    // A shared block is never changed: new characters then start a block of their own.
    if (blocks_.empty() || blocks_.back().use_count() > 1) {
        bases_.push_back(blocks_.empty() ? 0 : bases_.back() + blocks_.back()->size());
        blocks_.push_back(std::make_shared<std::string>());
    }
    std::string& last = *blocks_.back();
    const std::uint64_t place = bases_.back() + last.size();
    const auto at = static_cast<std::ptrdiff_t>(std::min(position, size()));
    entries_.insert(entries_.begin() + at, pack(place, length));
    last.append(entry);
    characters_ += length;
    lines_ = false;
}

void EntryStore::append(EntryStore&& more) {
    if (more.empty()) {
        more.clear();
        return;
    }
    if (empty())
        clear();  // and the room kept for entries one by one
    if ((empty() || ofRuns()) && more.ofRuns()) {
        // Its runs follow ours, marks and all.
        const std::uint64_t offset = blocks_.empty() ? 0 : bases_.back() + blocks_.back()->size();
        const std::size_t entries = size();
        const std::size_t marks = marks_.size();
        for (std::size_t r = 0; r < more.blocks_.size(); ++r) {
            blocks_.push_back(std::move(more.blocks_[r]));
            bases_.push_back(more.bases_[r] + offset);
            runFirst_.push_back(more.runFirst_[r] + entries);
            runMarks_.push_back(more.runMarks_[r] + marks);
        }
        marks_.insert(marks_.end(), more.marks_.begin(), more.marks_.end());
        runEntries_ = entries + more.runEntries_;
        characters_ += more.characters_;
        lines_ = false;
        more.clear();
        return;
    }
    keepEveryPlace();
    more.keepEveryPlace();
    // Its blocks go after the last one, which then takes no more characters.
    const std::uint64_t offset = blocks_.empty() ? 0 : bases_.back() + blocks_.back()->size();
    for (std::size_t b = 0; b < more.blocks_.size(); ++b) {
        blocks_.push_back(std::move(more.blocks_[b]));
        bases_.push_back(more.bases_[b] + offset);
    }
    entries_.reserve(entries_.size() + more.size());
    for (std::size_t k = 0; k < more.size(); ++k)
        entries_.push_back(pack((more.entries_[k] >> kLengthBits) + offset,
                                static_cast<std::uint32_t>(more.lengthAt(k))));
    characters_ += more.characters_;
    lines_ = false;
    more.clear();
}

void EntryStore::reserve(std::size_t entries) {
    if (ofRuns())
        return;  // entries put in one by one will keep every place then
    entries_.reserve(entries_.size() + entries);
    prefault(entries_.data() + entries_.size(), (entries_.capacity() - entries_.size()) * 8);
}

void EntryStore::clear() {
    std::vector<std::shared_ptr<std::string>>().swap(blocks_);
    std::vector<std::uint64_t>().swap(bases_);
    std::vector<std::uint64_t>().swap(entries_);
    std::unordered_map<std::uint64_t, std::uint32_t>().swap(long_);
    std::vector<std::size_t>().swap(runFirst_);
    std::vector<std::size_t>().swap(runMarks_);
    std::vector<std::uint64_t>().swap(marks_);
    runEntries_ = 0;
    characters_ = 0;
    lines_ = false;
    noneEmpty_ = false;
}

std::vector<std::string> entryTexts(const EntryStore& store) {
    std::vector<std::string> texts;
    texts.reserve(store.size());
    for (std::string_view entry : store)
        texts.emplace_back(entry);
    return texts;
}

}  // namespace kavrel::platform
