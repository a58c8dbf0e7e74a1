#include "platform/qt/scene_painter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainterPath>
#include <algorithm>

namespace kavrel::platform::qt {

namespace {

QColor colourOf(Colour c) {
    return QColor(c.r, c.g, c.b, c.a);
}

QPointF pointOf(Point p) {
    return {p.x, p.y};
}

void setPen(QPainter& painter, const Shape& s) {
    if (s.stroke.a == 0) {
        painter.setPen(Qt::NoPen);
        return;
    }
    QPen pen(colourOf(s.stroke), s.lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (s.dashed)
        pen.setDashPattern({4, 3});
    painter.setPen(pen);
}

void setBrush(QPainter& painter, const Shape& s) {
    painter.setBrush(s.fill.a == 0 ? QBrush(Qt::NoBrush) : QBrush(colourOf(s.fill)));
}

QPainterPath pathOf(const Shape& s) {
    QPainterPath path;
    if (s.points.empty())
        return path;
    path.moveTo(pointOf(s.points[0]));
    if (s.curved) {
        for (std::size_t k = 1; k + 2 < s.points.size(); k += 3)
            path.cubicTo(pointOf(s.points[k]), pointOf(s.points[k + 1]), pointOf(s.points[k + 2]));
    } else {
        for (std::size_t k = 1; k < s.points.size(); ++k)
            path.lineTo(pointOf(s.points[k]));
    }
    return path;
}

void paintText(QPainter& painter, const Shape& s) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, static_cast<int>(s.fontSize + 0.5)));
    font.setBold(s.bold);
    painter.setFont(font);
    painter.setPen(colourOf(s.fill.a == 0 ? Colour{} : s.fill));
    const QString text = QString::fromStdString(s.text);
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    double x = s.align == Align::Start ? 0 : s.align == Align::Middle ? -width / 2 : -width;
    painter.save();
    painter.translate(pointOf(s.points[0]));
    painter.rotate(-s.rotation);
    painter.drawText(QPointF(x, 0), text);
    painter.restore();
}

void paintImage(QPainter& painter, const Shape& s) {
    if (s.imageWidth < 1 || s.imageHeight < 1 ||
        s.pixels.size() < static_cast<std::size_t>(s.imageWidth) * s.imageHeight * 4)
        return;
    QImage image(s.pixels.data(), s.imageWidth, s.imageHeight, s.imageWidth * 4,
                 QImage::Format_RGBA8888);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(pointOf(s.points[0]), pointOf(s.points[1])), image);
    painter.restore();
}

void paintShape(QPainter& painter, const Shape& s) {
    if (s.points.empty())
        return;
    switch (s.kind) {
        case ShapeKind::Path:
            setPen(painter, s);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(pathOf(s));
            return;
        case ShapeKind::Polygon: {
            setPen(painter, s);
            setBrush(painter, s);
            QPolygonF polygon;
            for (Point p : s.points)
                polygon << pointOf(p);
            painter.drawPolygon(polygon);
            return;
        }
        case ShapeKind::Rect:
        case ShapeKind::Ellipse: {
            if (s.points.size() < 2)
                return;
            setPen(painter, s);
            setBrush(painter, s);
            if (s.kind == ShapeKind::Rect)
                painter.drawRect(QRectF(pointOf(s.points[0]), pointOf(s.points[1])));
            else
                painter.drawEllipse(pointOf(s.points[0]), s.points[1].x, s.points[1].y);
            return;
        }
        case ShapeKind::Text:
            paintText(painter, s);
            return;
        case ShapeKind::Image:
            paintImage(painter, s);
            return;
    }
}

}  // namespace

void paintScene(QPainter& painter, const Scene& scene) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRectF(0, 0, scene.width, scene.height), colourOf(scene.background));
    for (const Shape& s : scene.shapes)
        paintShape(painter, s);
}

}  // namespace kavrel::platform::qt
