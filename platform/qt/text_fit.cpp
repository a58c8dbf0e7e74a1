#include "platform/qt/text_fit.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>

#include "platform/qt/text.h"

namespace kavrel::platform::qt {
namespace {

// The smallest size tried, as a share of the template's: below it the texts are cut
// rather than made unreadable.
constexpr double kSmallestShare = 0.7;

// A label's words, wrapped as the label wraps them, top-aligned: every line within the
// width, and the last line's ink (a descender below the font's descent) within the height.
bool labelFits(const QFontMetrics& metrics, const QString& text, QSize room) {
    const QRect laidOut = metrics.boundingRect(
        QRect(0, 0, room.width(), 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    // The last line's leading (the space between lines) may fall outside.
    if (laidOut.width() > room.width() || laidOut.height() - metrics.leading() > room.height())
        return false;
    const int lastBaseline = laidOut.height() - metrics.height() + metrics.ascent();
    return lastBaseline + metrics.tightBoundingRect(text).bottom() < room.height();
}

// A button's text, in one line, within the part of the button the style leaves for it.
bool buttonFits(const QFontMetrics& metrics, const QString& text, QRect place, bool radio,
                const QStyle& style) {
    QStyleOptionButton option;
    option.rect = QRect(QPoint(0, 0), place.size());
    option.text = text;
    option.fontMetrics = metrics;
    const QRect room = style.subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents, &option, nullptr);
    const QString shown = withoutMnemonic(text);
    return metrics.horizontalAdvance(shown) <= room.width() && metrics.height() <= room.height();
}

}  // namespace

bool textFits(const QFont& font, ControlKind kind, const QString& text, QRect place,
              const QStyle* style) {
    if (text.isEmpty())
        return true;
    const QStyle& drawing = style ? *style : *QApplication::style();
    const QFontMetrics metrics(font);
    switch (kind) {
        case ControlKind::StaticText:
            return labelFits(metrics, withoutMnemonic(text), place.size());
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton:
            return buttonFits(metrics, text, place, false, drawing);
        case ControlKind::RadioButton:
            return buttonFits(metrics, text, place, true, drawing);
        default:
            return true;
    }
}

QFont textFont(const DialogTemplate& layout, const DialogUnits& units, const QStyle* style) {
    const QFont templateFont = DialogUnits::templateFont(layout);
    const int largest = QFontInfo(templateFont).pixelSize();
    const int smallest = std::max(1, static_cast<int>(largest * kSmallestShare));
    for (int pixels = largest; pixels >= smallest; --pixels) {
        QFont font = templateFont;
        font.setPixelSize(pixels);
        bool all = true;
        for (const ControlTemplate& row : layout.controls) {
            if ((row.style & style::kHidden) ||
                textFits(font, row.kind, toQt(row.text), units.place(row), style))
                continue;
            all = false;
            break;
        }
        if (all)
            return pixels == largest ? templateFont : font;
    }
    QFont font = templateFont;
    font.setPixelSize(smallest);
    return font;
}

}  // namespace kavrel::platform::qt
