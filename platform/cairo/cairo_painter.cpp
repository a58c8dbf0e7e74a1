// The PDF and the PNG of a scene, drawn by Cairo as the desktop's painter draws the scene
// on screen: antialiased, flat line ends and mitred joins, dashes in units of the line's
// width, polygons filled even-odd, images kept sharp, texts in Liberation Sans laid out
// by Pango (kerned, with the fonts fontconfig falls back to for characters it lacks).
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>
#include <vector>

#include "platform/cairo/painting.h"

namespace kavrel::platform::cairo {
namespace {

template <typename T, void (*Free)(T*)>
struct Freeing {
    void operator()(T* p) const { Free(p); }
};
using SurfacePtr =
    std::unique_ptr<cairo_surface_t, Freeing<cairo_surface_t, cairo_surface_destroy>>;
using ContextPtr = std::unique_ptr<cairo_t, Freeing<cairo_t, cairo_destroy>>;
using FontPtr = std::unique_ptr<PangoFontDescription,
                                Freeing<PangoFontDescription, pango_font_description_free>>;

void freeObject(PangoLayout* layout) {
    g_object_unref(layout);
}
using LayoutPtr = std::unique_ptr<PangoLayout, Freeing<PangoLayout, freeObject>>;

// Where a stream surface's bytes go, and whether the sink refused some.
struct Stream {
    const ByteSink* sink;
    bool refused = false;
};

cairo_status_t toSink(void* closure, const unsigned char* data, unsigned int length) {
    auto* stream = static_cast<Stream*>(closure);
    try {
        if (!stream->refused && (*stream->sink)(reinterpret_cast<const char*>(data), length))
            return CAIRO_STATUS_SUCCESS;
    } catch (...) {  // nothing is thrown through Cairo's C
    }
    stream->refused = true;
    return CAIRO_STATUS_WRITE_ERROR;
}

cairo_status_t toString(void* closure, const unsigned char* data, unsigned int length) {
    try {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
}

void setColour(cairo_t* cr, Colour c) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

// Fills and outlines the path made, as the shape's colours ask.
void fillAndStroke(cairo_t* cr, const Shape& s, bool fill) {
    if (fill && s.fill.a != 0) {
        setColour(cr, s.fill);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill_preserve(cr);
    }
    if (s.stroke.a != 0) {
        setColour(cr, s.stroke);
        cairo_set_line_width(cr, s.lineWidth);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        const double dashes[] = {kDash * s.lineWidth, kGap * s.lineWidth};
        cairo_set_dash(cr, dashes, s.dashed ? 2 : 0, 0);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

void tracePath(cairo_t* cr, const Shape& s) {
    cairo_move_to(cr, s.points[0].x, s.points[0].y);
    if (s.curved) {
        for (std::size_t k = 1; k + 2 < s.points.size(); k += 3)
            cairo_curve_to(cr, s.points[k].x, s.points[k].y, s.points[k + 1].x, s.points[k + 1].y,
                           s.points[k + 2].x, s.points[k + 2].y);
    } else {
        for (std::size_t k = 1; k < s.points.size(); ++k)
            cairo_line_to(cr, s.points[k].x, s.points[k].y);
    }
}

// The texts' layout, made once for a drawing: metrics unhinted and glyphs placed where
// they fall, so that a text is as wide at every scale (the PNG's pixels, the PDF's points).
LayoutPtr textLayout(cairo_t* cr) {
    LayoutPtr layout(pango_cairo_create_layout(cr));
    PangoContext* context = pango_layout_get_context(layout.get());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    return layout;
}

void drawText(cairo_t* cr, PangoLayout* layout, const Shape& s) {
    FontPtr font(pango_font_description_from_string("Liberation Sans"));
    pango_font_description_set_absolute_size(font.get(), fontPixels(s.fontSize) * PANGO_SCALE);
    pango_font_description_set_weight(font.get(), s.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    cairo_save(cr);
    cairo_translate(cr, s.points[0].x, s.points[0].y);
    cairo_rotate(cr, -s.rotation * std::numbers::pi / 180);
    pango_cairo_update_layout(cr, layout);
    pango_layout_set_font_description(layout, font.get());
    const std::string text = validText(s.text);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    PangoRectangle logical{};
    pango_layout_get_extents(layout, nullptr, &logical);
    const double width = static_cast<double>(logical.width) / PANGO_SCALE;
    const double x = s.align == Align::Start ? 0 : s.align == Align::Middle ? -width / 2 : -width;
    cairo_move_to(cr, x, -static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE);
    setColour(cr, s.fill.a == 0 ? Colour{} : s.fill);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
}

// The pixels as Cairo holds them: premultiplied, one 32-bit word a pixel.
SurfacePtr imageSurface(const Shape& s) {
    SurfacePtr surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.imageWidth, s.imageHeight));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_surface_flush(surface.get());
    unsigned char* rows = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const std::uint8_t* from = s.pixels.data();
    for (int y = 0; y < s.imageHeight; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < s.imageWidth; ++x, from += 4) {
            const std::uint32_t a = from[3];
            auto times = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = a << 24 | times(from[0]) << 16 | times(from[1]) << 8 | times(from[2]);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

void drawImage(cairo_t* cr, const Shape& s) {
    const double width = s.points[1].x - s.points[0].x, height = s.points[1].y - s.points[0].y;
    if (!hasPixels(s) || !(width > 0) || !(height > 0))
        return;
    SurfacePtr image = imageSurface(s);
    if (!image)
        return;
    cairo_save(cr);
    cairo_translate(cr, s.points[0].x, s.points[0].y);
    cairo_scale(cr, width / s.imageWidth, height / s.imageHeight);
    cairo_set_source_surface(cr, image.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, s.imageWidth, s.imageHeight);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawShape(cairo_t* cr, PangoLayout* layout, const Shape& s) {
    if (s.points.empty())
        return;
    cairo_new_path(cr);  // no line from where the shape before ended
    switch (s.kind) {
        case ShapeKind::Path:
            tracePath(cr, s);
            fillAndStroke(cr, s, false);
            return;
        case ShapeKind::Polygon:
            for (const Point& p : s.points)
                cairo_line_to(cr, p.x, p.y);
            cairo_close_path(cr);
            fillAndStroke(cr, s, true);
            return;
        case ShapeKind::Rect:
            if (s.points.size() < 2)
                return;
            cairo_rectangle(cr, s.points[0].x, s.points[0].y, s.points[1].x - s.points[0].x,
                            s.points[1].y - s.points[0].y);
            fillAndStroke(cr, s, true);
            return;
        case ShapeKind::Ellipse:
            if (s.points.size() < 2 || !(s.points[1].x > 0) || !(s.points[1].y > 0))
                return;
            cairo_save(cr);
            cairo_translate(cr, s.points[0].x, s.points[0].y);
            cairo_scale(cr, s.points[1].x, s.points[1].y);
            cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
            cairo_restore(cr);  // the outline keeps its width whatever the radii
            fillAndStroke(cr, s, true);
            return;
        case ShapeKind::Text:
            drawText(cr, layout, s);
            return;
        case ShapeKind::Image:
            if (s.points.size() >= 2)
                drawImage(cr, s);
            return;
    }
}

void drawScene(cairo_t* cr, const Scene& scene) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    setColour(cr, scene.background);
    cairo_rectangle(cr, 0, 0, scene.width, scene.height);
    cairo_fill(cr);
    LayoutPtr layout = textLayout(cr);
    for (const Shape& s : scene.shapes)
        drawShape(cr, layout.get(), s);
}

// Why a drawing ended, when it did not end well: the sink's refusal, else Cairo's reason.
std::string failure(cairo_status_t status, const Stream& stream) {
    if (stream.refused)
        return "the bytes could not be written";
    if (status == CAIRO_STATUS_NO_MEMORY)
        return "there is not enough memory for the picture";
    return status == CAIRO_STATUS_SUCCESS ? std::string() : cairo_status_to_string(status);
}

}  // namespace

bool hasPixels(const Shape& s) {
    return s.imageWidth > 0 && s.imageHeight > 0 &&
           s.pixels.size() >= static_cast<std::size_t>(s.imageWidth) * s.imageHeight * 4;
}

std::string drawPdf(const Scene& scene, const ByteSink& sink) {
    Stream stream{&sink};
    SurfacePtr pdf(cairo_pdf_surface_create_for_stream(toSink, &stream, std::max(scene.width, 1.0),
                                                       std::max(scene.height, 1.0)));
    cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_TITLE,
                                   validText(scene.title).c_str());
    cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_CREATOR, "Kavrel");
    if (!scene.description.empty())
        cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_SUBJECT,
                                       validText(scene.description).c_str());
    {
        ContextPtr cr(cairo_create(pdf.get()));
        drawScene(cr.get(), scene);
        cairo_show_page(cr.get());
        if (cairo_status_t status = cairo_status(cr.get()); status != CAIRO_STATUS_SUCCESS)
            return failure(status, stream);
    }
    cairo_surface_finish(pdf.get());
    return failure(cairo_surface_status(pdf.get()), stream);
}

std::string drawPng(const Scene& scene, double pixelsPerPoint, const ByteSink& sink) {
    const double scale =
        std::min(pixelsPerPoint, kLongestPngSide / std::max({scene.width, scene.height, 1.0}));
    const int width = std::max(1, static_cast<int>(scene.width * scale + 0.5));
    const int height = std::max(1, static_cast<int>(scene.height * scale + 0.5));
    SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS)
        return "there is not enough memory for the image";
    {
        ContextPtr cr(cairo_create(image.get()));
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        cairo_scale(cr.get(), scale, scale);
        drawScene(cr.get(), scene);
        if (cairo_status_t status = cairo_status(cr.get()); status != CAIRO_STATUS_SUCCESS)
            return failure(status, Stream{&sink});
    }
    Stream stream{&sink};
    return failure(cairo_surface_write_to_png_stream(image.get(), toSink, &stream), stream);
}

std::string imagePng(const Shape& s) {
    if (!hasPixels(s))
        return {};
    SurfacePtr image = imageSurface(s);
    std::string png;
    if (!image ||
        cairo_surface_write_to_png_stream(image.get(), toString, &png) != CAIRO_STATUS_SUCCESS)
        return {};
    return png;
}

}  // namespace kavrel::platform::cairo
