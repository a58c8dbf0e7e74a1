#include "platform/entry_store.h"

#include <algorithm>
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

}  // namespace

EntryStore EntryStore::ofLines(std::string chars, std::vector<std::uint32_t> lengths) {
    EntryStore store;
    store.entries_.reserve(lengths.size());
    std::uint64_t start = 0;
    bool noneEmpty = true;
    for (std::uint32_t length : lengths) {
        store.entries_.push_back(store.pack(start, length));
        store.characters_ += length;
        start += std::uint64_t{length} + 1;
        noneEmpty = noneEmpty && length > 0;
    }
    if (start != chars.size())
        throw std::invalid_argument("list entries: lengths and characters differ");
    if (!chars.empty()) {
        store.blocks_.push_back(std::make_shared<std::string>(std::move(chars)));
        store.bases_.push_back(0);
    }
    store.lines_ = true;
    store.noneEmpty_ = noneEmpty;
    return store;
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

std::string_view EntryStore::entry(std::size_t k, std::size_t& block) const {
    const std::uint64_t place = entries_[k] >> kLengthBits;
    const std::uint64_t length = lengthAt(k);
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

std::string_view EntryStore::operator[](std::size_t k) const {
    std::size_t block = blocks_.size();
    return entry(k, block);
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
    entries_.reserve(entries_.size() + entries);
    prefault(entries_.data() + entries_.size(), (entries_.capacity() - entries_.size()) * 8);
}

void EntryStore::clear() {
    std::vector<std::shared_ptr<std::string>>().swap(blocks_);
    std::vector<std::uint64_t>().swap(bases_);
    std::vector<std::uint64_t>().swap(entries_);
    std::unordered_map<std::uint64_t, std::uint32_t>().swap(long_);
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
