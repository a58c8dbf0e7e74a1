// Builders of the control rows the templates have in common.
#pragma once

#include "platform/template.h"

namespace kavrel::resources::rows {

inline platform::ControlTemplate label(const char* text, int x, int y, int width, int height) {
    return {platform::kNoId,       platform::ControlKind::StaticText, text, x, y, width, height,
            platform::style::kNone};
}
// One of the program's small pictures, about 14 dialog units square.
inline platform::ControlTemplate icon(const char* name, int x, int y) {
    return {platform::kNoId,       platform::ControlKind::Icon, name, x, y, 14, 14,
            platform::style::kNone};
}
inline platform::ControlTemplate blackLine(int x, int y, int width) {
    return {platform::kNoId,       platform::ControlKind::BlackLine, "", x, y, width, 1,
            platform::style::kNone};
}
inline platform::ControlTemplate pushButton(int id, const char* text, int x, int y, int width,
                                            int height) {
    return {
        id, platform::ControlKind::PushButton, text, x, y, width, height, platform::style::kNone};
}

}  // namespace kavrel::resources::rows
