// Builders of what the templates have in common: the dialog itself and its usual rows.
#pragma once

#include <string_view>

#include "platform/template.h"

namespace kavrel::resources::rows {

// A dialog in "Times New Roman" of `points` points, by default with a caption bar, a
// window menu and a modal frame; the rows are added by the caller.
inline platform::DialogTemplate dialog(const char* name, const char* caption, int width, int height,
                                       int points,
                                       unsigned frame = platform::frame::kCaption |
                                                        platform::frame::kSystemMenu |
                                                        platform::frame::kModalFrame) {
    platform::DialogTemplate t;
    t.name = name;
    t.caption = caption;
    t.width = width;
    t.height = height;
    t.fontName = "Times New Roman";
    t.fontPoints = points;
    t.frame = frame;
    return t;
}

// A field that shows a value and is never typed into: read-only, with a border. It takes
// the focus, so that its text can be selected, scrolled and copied, and is read out as
// available.
inline platform::ControlTemplate valueField(int id, int x, int y, int width, int height) {
    return {id,     platform::ControlKind::Edit,
            "",     x,
            y,      width,
            height, platform::style::kReadOnly | platform::style::kBorder};
}

inline platform::ControlTemplate label(const char* text, int x, int y, int width, int height) {
    return {platform::kNoId,       platform::ControlKind::StaticText, text, x, y, width, height,
            platform::style::kNone};
}
// What assistive technology calls one of the program's pictures: the symbol it shows.
// A picture keeps its name wherever it stands, so the same symbol reads the same.
inline const char* pictureName(const char* resource) {
    static constexpr struct {
        const char* resource;
        const char* name;
    } kNames[] = {
        {"RHO", "rho hat"},
        {"CHI1", "chi-square (1%) symbol"},
        {"CHI5", "chi-square (5%) symbol"},
        {"SIGMA", "sigma bar squared (1%) symbol"},
        {"SIGMA5", "sigma bar squared (5%) symbol"},
        {"Data", "Kavrel emblem"},
    };
    for (const auto& entry : kNames)
        if (std::string_view(entry.resource) == resource)
            return entry.name;
    return "";
}

// The row as assistive technology names it: for fields and lists, which have no text of
// their own, the words of their label (and heading), or the figure they show.
inline platform::ControlTemplate named(platform::ControlTemplate row, const char* name) {
    row.name = name;
    return row;
}

// One of the program's small pictures, about 14 dialog units square.
inline platform::ControlTemplate icon(const char* name, int x, int y) {
    return {
        platform::kNoId,  platform::ControlKind::Icon, name, x, y, 14, 14, platform::style::kNone,
        pictureName(name)};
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
