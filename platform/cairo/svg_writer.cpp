// The SVG of a scene, written from its shapes: an element a shape (path, polygon, rect,
// ellipse, text, image), in points, with the role and key that say what it stands for.
// Texts stay texts in Liberation Sans, placed by their anchor, so that no measure of the
// font is needed here. Each names the one face (SVG Tiny renderers, Qt's among them, take
// a list of faces for one name); the style sheet gives viewers that read CSS the faces of
// the same widths to fall back on.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/cairo/painting.h"

namespace kavrel::platform::cairo {
namespace {

constexpr const char* kFontFamily = "Liberation Sans";
constexpr const char* kFontFallback =
    "<style>text{font-family:\"Liberation Sans\",Arial,Helvetica,sans-serif}</style>\n";

// A coordinate to a thousandth of a point, without trailing zeros.
std::string number(double v) {
    if (!std::isfinite(v))
        v = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", v);
    std::string s = text;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string escaped(std::string_view text) {
    std::string out;
    for (char c : validText(text)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string hex(Colour c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

std::string base64(const std::string& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t k = 0; k < bytes.size(); k += 3) {
        std::uint32_t word = static_cast<unsigned char>(bytes[k]) << 16;
        if (k + 1 < bytes.size())
            word |= static_cast<unsigned char>(bytes[k + 1]) << 8;
        if (k + 2 < bytes.size())
            word |= static_cast<unsigned char>(bytes[k + 2]);
        out += kDigits[word >> 18 & 63];
        out += kDigits[word >> 12 & 63];
        out += k + 1 < bytes.size() ? kDigits[word >> 6 & 63] : '=';
        out += k + 2 < bytes.size() ? kDigits[word & 63] : '=';
    }
    return out;
}

// The SVG's text, handed to the sink a piece at a time.
class SvgText {
  public:
    explicit SvgText(const ByteSink& sink) : sink_(sink) {}
    SvgText& operator<<(std::string_view text) {
        text_ += text;
        if (text_.size() >= kPiece)
            send();
        return *this;
    }
    bool finish() {
        send();
        return !refused_;
    }

  private:
    static constexpr std::size_t kPiece = 64 << 10;
    void send() {
        refused_ = refused_ || !sink_(text_.data(), text_.size());
        text_.clear();
    }
    const ByteSink& sink_;
    std::string text_;
    bool refused_ = false;
};

// What the shape stands for, for reading the picture back.
std::string meaning(const Shape& s) {
    std::string out;
    if (!s.role.empty())
        out += " class=\"" + escaped(s.role) + "\"";
    if (!s.key.empty())
        out += " data-key=\"" + escaped(s.key) + "\"";
    return out;
}

std::string paint(const Shape& s, bool filled) {
    std::string out;
    if (filled && s.fill.a != 0) {
        out += " fill=\"" + hex(s.fill) + "\"";
        if (s.fill.a != 255)
            out += " fill-opacity=\"" + number(s.fill.a / 255.0) + "\"";
        out += " fill-rule=\"evenodd\"";
    } else {
        out += " fill=\"none\"";
    }
    if (s.stroke.a == 0)
        return out + " stroke=\"none\"";
    out += " stroke=\"" + hex(s.stroke) + "\"";
    if (s.stroke.a != 255)
        out += " stroke-opacity=\"" + number(s.stroke.a / 255.0) + "\"";
    out += " stroke-width=\"" + number(s.lineWidth) +
           "\" stroke-linecap=\"butt\" stroke-linejoin=\"miter\"";
    if (s.dashed)
        out += " stroke-dasharray=\"" + number(kDash * s.lineWidth) + "," +
               number(kGap * s.lineWidth) + "\"";
    return out;
}

std::string pathData(const Shape& s) {
    std::string d = "M" + number(s.points[0].x) + "," + number(s.points[0].y);
    if (s.curved) {
        for (std::size_t k = 1; k + 2 < s.points.size(); k += 3) {
            d += " C";
            for (std::size_t m = k; m < k + 3; ++m)
                d += (m == k ? "" : " ") + number(s.points[m].x) + "," + number(s.points[m].y);
        }
    } else {
        for (std::size_t k = 1; k < s.points.size(); ++k)
            d += " L" + number(s.points[k].x) + "," + number(s.points[k].y);
    }
    return d;
}

std::string text(const Shape& s) {
    const Point at = s.points[0];
    std::string out = "<text" + meaning(s) + " x=\"" + number(at.x) + "\" y=\"" + number(at.y) +
                      "\" font-family=\"" + kFontFamily + "\" font-size=\"" +
                      std::to_string(fontPixels(s.fontSize)) + "\"";
    if (s.bold)
        out += " font-weight=\"bold\"";
    if (s.align != Align::Start)
        out += s.align == Align::Middle ? " text-anchor=\"middle\"" : " text-anchor=\"end\"";
    const Colour colour = s.fill.a == 0 ? Colour{} : s.fill;
    out += " fill=\"" + hex(colour) + "\"";
    if (colour.a != 255)
        out += " fill-opacity=\"" + number(colour.a / 255.0) + "\"";
    if (s.rotation != 0)
        out += " transform=\"rotate(" + number(-s.rotation) + " " + number(at.x) + " " +
               number(at.y) + ")\"";
    return out + " xml:space=\"preserve\">" + escaped(s.text) + "</text>\n";
}

std::string image(const Shape& s) {
    const double width = s.points[1].x - s.points[0].x, height = s.points[1].y - s.points[0].y;
    if (!(width > 0) || !(height > 0))
        return {};
    const std::string png = imagePng(s);
    if (png.empty())
        return {};
    const std::string data = "data:image/png;base64," + base64(png);
    return "<image" + meaning(s) + " x=\"" + number(s.points[0].x) + "\" y=\"" +
           number(s.points[0].y) + "\" width=\"" + number(width) + "\" height=\"" + number(height) +
           "\" preserveAspectRatio=\"none\" image-rendering=\"optimizeSpeed\" "
           "style=\"image-rendering:pixelated\" href=\"" +
           data + "\" xlink:href=\"" + data + "\"/>\n";
}

std::string element(const Shape& s) {
    if (s.points.empty())
        return {};
    switch (s.kind) {
        case ShapeKind::Path:
            return "<path" + meaning(s) + " d=\"" + pathData(s) + "\"" + paint(s, false) + "/>\n";
        case ShapeKind::Polygon: {
            std::string points;
            for (const Point& p : s.points)
                points += (points.empty() ? "" : " ") + number(p.x) + "," + number(p.y);
            return "<polygon" + meaning(s) + " points=\"" + points + "\"" + paint(s, true) + "/>\n";
        }
        case ShapeKind::Rect: {
            if (s.points.size() < 2)
                return {};
            const Point a = s.points[0], b = s.points[1];
            return "<rect" + meaning(s) + " x=\"" + number(std::min(a.x, b.x)) + "\" y=\"" +
                   number(std::min(a.y, b.y)) + "\" width=\"" + number(std::abs(b.x - a.x)) +
                   "\" height=\"" + number(std::abs(b.y - a.y)) + "\"" + paint(s, true) + "/>\n";
        }
        case ShapeKind::Ellipse:
            if (s.points.size() < 2 || !(s.points[1].x > 0) || !(s.points[1].y > 0))
                return {};
            return "<ellipse" + meaning(s) + " cx=\"" + number(s.points[0].x) + "\" cy=\"" +
                   number(s.points[0].y) + "\" rx=\"" + number(s.points[1].x) + "\" ry=\"" +
                   number(s.points[1].y) + "\"" + paint(s, true) + "/>\n";
        case ShapeKind::Text:
            return text(s);
        case ShapeKind::Image:
            return s.points.size() < 2 ? std::string() : image(s);
    }
    return {};
}

}  // namespace

std::string writeSvg(const Scene& scene, const ByteSink& sink) {
    SvgText svg(sink);
    const std::string width = number(scene.width), height = number(scene.height);
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\""
        << width << "pt\" height=\"" << height << "pt\" viewBox=\"0 0 " << width << " " << height
        << "\">\n"
        << "<title>" << escaped(scene.title) << "</title>\n";
    if (!scene.description.empty())
        svg << "<desc>" << escaped(scene.description) << "</desc>\n";
    svg << kFontFallback;
    if (scene.background.a != 0) {
        svg << "<rect width=\"" << width << "\" height=\"" << height << "\" fill=\""
            << hex(scene.background) << "\"";
        if (scene.background.a != 255)
            svg << " fill-opacity=\"" << number(scene.background.a / 255.0) << "\"";
        svg << "/>\n";
    }
    for (const Shape& s : scene.shapes)
        svg << element(s);
    svg << "</svg>\n";
    return svg.finish() ? std::string() : "the bytes could not be written";
}

}  // namespace kavrel::platform::cairo
