#include "core/entry_list.h"

#include <utility>

namespace kavrel::core {

void appendEntry(std::string& list, std::string_view entry) {
    list += entry;
    list += '\n';
}

std::vector<std::string_view> entries(std::string_view list) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find('\n', start);
        if (end == std::string_view::npos)
            end = list.size();
        if (end > start)
            pieces.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

bool hasEntries(std::string_view list) {
    return list.find_first_not_of('\n') != list.npos;
}

}  // namespace kavrel::core

namespace kavrel::core {

EntryList::EntryList(std::string text) {
    append({std::make_shared<const std::string>(std::move(text)), false});
}

void EntryList::append(Block block) {
    if (!block.text || block.text->empty())
        return;
    if (!blocks_.empty() && blocks_.back().text->back() != '\n') {
        auto joined = std::make_shared<std::string>(*blocks_.back().text);
        joined->append(*block.text);
        characters_ -= blocks_.back().text->size();
        blocks_.pop_back();
        block = {std::move(joined), false};
    }
    characters_ += block.text->size();
    blocks_.push_back(std::move(block));
}

void EntryList::clear() {
    std::vector<Block>().swap(blocks_);
    characters_ = 0;
}

std::string EntryList::text() const {
    std::string all;
    all.reserve(characters_);
    for (const Block& block : blocks_)
        all.append(*block.text);
    return all;
}

bool operator==(const EntryList& list, std::string_view text) {
    if (list.size() != text.size())
        return false;
    for (const EntryList::Block& block : list.blocks_) {
        if (text.substr(0, block.text->size()) != std::string_view(*block.text))
            return false;
        text.remove_prefix(block.text->size());
    }
    return true;
}

bool hasEntries(const EntryList& list) {
    for (const EntryList::Block& block : list.blocks())
        if (block.plain || hasEntries(std::string_view(*block.text)))
            return true;
    return false;
}

std::vector<std::string_view> entries(const EntryList& list) {
    std::vector<std::string_view> all;
    for (const EntryList::Block& block : list.blocks()) {
        const std::vector<std::string_view> mine = entries(std::string_view(*block.text));
        all.insert(all.end(), mine.begin(), mine.end());
    }
    return all;
}

}  // namespace kavrel::core
