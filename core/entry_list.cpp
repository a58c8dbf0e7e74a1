#include "core/entry_list.h"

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
