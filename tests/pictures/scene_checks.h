// Checks on a scene as a reader sees it: where its words lie, from the rough width of
// their characters (the one the pictures are placed by), turned as they are drawn.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "pictures/drawing.h"
#include "platform/scene.h"

namespace kavrel::pictures::testing {

struct Box {
    double left, top, right, bottom;
};

inline Box boxOf(const platform::Shape& text) {
    const double width = textWidth(text.text, text.fontSize), height = text.fontSize;
    const double start = text.align == platform::Align::Start    ? 0
                         : text.align == platform::Align::Middle ? -width / 2
                                                                 : -width;
    // Counter-clockwise on a page whose y grows downwards.
    const double turn = text.rotation * std::acos(-1.0) / 180;
    const double c = std::cos(turn), s = std::sin(turn);
    Box box{1e300, 1e300, -1e300, -1e300};
    for (double x : {start, start + width})
        for (double y : {-height, height * 0.25}) {
            const double px = text.points[0].x + x * c + y * s;
            const double py = text.points[0].y - x * s + y * c;
            box = {std::min(box.left, px), std::min(box.top, py), std::max(box.right, px),
                   std::max(box.bottom, py)};
        }
    return box;
}

inline bool overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every text of the scene lies on its page.
inline void expectWordsOnThePage(const platform::Scene& scene) {
    for (const platform::Shape& s : scene.shapes) {
        if (s.kind != platform::ShapeKind::Text || s.text.empty())
            continue;
        const Box b = boxOf(s);
        EXPECT_GE(b.left, 0) << s.role << ": " << s.text;
        EXPECT_LE(b.right, scene.width) << s.role << ": " << s.text;
        EXPECT_GE(b.top, 0) << s.role << ": " << s.text;
        EXPECT_LE(b.bottom, scene.height) << s.role << ": " << s.text;
    }
}

}  // namespace kavrel::pictures::testing
