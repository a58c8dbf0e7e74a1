// Entry lists: result texts that hold a sequence of entries, each followed by one line
// feed. Reading splits at line feeds and takes the non-empty pieces in order; reading
// never changes the list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavrel::core {

void appendEntry(std::string& list, std::string_view entry);
std::vector<std::string_view> entries(std::string_view list);
bool hasEntries(std::string_view list);

}  // namespace kavrel::core
