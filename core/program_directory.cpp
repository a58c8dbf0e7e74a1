#include "core/program_directory.h"

#include <cstdlib>

#include "core/analysis_state.h"

namespace kavrel::core {
namespace {

std::filesystem::path& chosen() {
    return state().chosenDirectory;
}

constexpr std::string_view kOriginalDirectory = "c:\\kavrel";
constexpr std::string_view kQuotedName = "\"kavrel\"";

bool isFileNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

}  // namespace

std::filesystem::path programDirectory() {
    if (!chosen().empty())
        return chosen();
    if (const char* dir = std::getenv("KAVREL_DIR"); dir && *dir)
        return dir;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / "kavrel";
    return "kavrel";
}

void setProgramDirectory(std::filesystem::path directory) {
    chosen() = std::move(directory);
}

std::filesystem::path programFile(std::string_view name) {
    return programDirectory() / name;
}

std::string withProgramDirectory(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text.substr(at, kOriginalDirectory.size()) == kOriginalDirectory) {
            at += kOriginalDirectory.size();
            std::filesystem::path named = programDirectory();
            if (at < text.size() && text[at] == '\\') {
                std::size_t end = at + 1;
                while (end < text.size() && isFileNameChar(text[end]))
                    ++end;
                // A trailing full stop ends the sentence, not the file name.
                while (end > at + 1 && text[end - 1] == '.')
                    --end;
                named /= std::string(text.substr(at + 1, end - at - 1));
                at = end;
            }
            out += named.string();
        } else if (text.substr(at, kQuotedName.size()) == kQuotedName) {
            std::filesystem::path dir = programDirectory().lexically_normal();
            std::string name = dir.filename().string();
            if (name.empty())
                name = dir.parent_path().filename().string();
            out += '"' + name + '"';
            at += kQuotedName.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

}  // namespace kavrel::core
