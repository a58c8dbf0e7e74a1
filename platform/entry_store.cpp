#include "platform/entry_store.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace kavrel::platform {
namespace {

std::uint32_t lengthOf(std::string_view entry) {
    // A line longer than 4 GB cannot be shown or kept by any list.
    if (entry.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("list entry too long");
    return static_cast<std::uint32_t>(entry.size());
}

}  // namespace

EntryStore::EntryStore(std::string chars, std::vector<std::uint32_t> lengths)
    : chars_(std::move(chars)), lengths_(std::move(lengths)) {
    starts_.reserve(lengths_.size());
    std::uint64_t start = 0;
    for (std::uint32_t length : lengths_) {
        starts_.push_back(start);
        start += length;
    }
    if (start != chars_.size())
        throw std::invalid_argument("list entries: lengths and characters differ");
}

void EntryStore::appendLines(std::string& text) const {
    const std::size_t at = text.size();
    text.resize(at + chars_.size() + size());
    char* out = text.data() + at;
    for (std::size_t k = 0; k < size(); ++k) {
        std::memcpy(out, chars_.data() + starts_[k], lengths_[k]);
        out += lengths_[k];
        *out++ = '\n';
    }
}

std::string_view EntryStore::at(std::size_t k) const {
    if (k >= size())
        throw std::out_of_range("list entry");
    return (*this)[k];
}

void EntryStore::push_back(std::string_view entry) {
    const std::uint32_t length = lengthOf(entry);
    starts_.push_back(chars_.size());
    lengths_.push_back(length);
    chars_.append(entry);
}

void EntryStore::insert(std::size_t position, std::string_view entry) {
    const std::uint32_t length = lengthOf(entry);
    const auto at = static_cast<std::ptrdiff_t>(position);
    starts_.insert(starts_.begin() + at, chars_.size());
    lengths_.insert(lengths_.begin() + at, length);
    chars_.append(entry);
}

void EntryStore::append(const EntryStore& more) {
    const std::uint64_t offset = chars_.size();
    starts_.reserve(starts_.size() + more.size());
    for (std::uint64_t start : more.starts_)
        starts_.push_back(start + offset);
    lengths_.insert(lengths_.end(), more.lengths_.begin(), more.lengths_.end());
    chars_.append(more.chars_);
}

void EntryStore::reserve(std::size_t entries, std::size_t characters) {
    starts_.reserve(starts_.size() + entries);
    lengths_.reserve(lengths_.size() + entries);
    chars_.reserve(chars_.size() + characters);
}

void EntryStore::clear() {
    std::string().swap(chars_);
    std::vector<std::uint64_t>().swap(starts_);
    std::vector<std::uint32_t>().swap(lengths_);
}

std::vector<std::string> entryTexts(const EntryStore& store) {
    std::vector<std::string> texts;
    texts.reserve(store.size());
    for (std::string_view entry : store)
        texts.emplace_back(entry);
    return texts;
}

}  // namespace kavrel::platform
