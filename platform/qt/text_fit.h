// The font a window's texts are drawn in. A template's places are counted in the units of
// its font (see DialogUnits), but the old platform's text fitted places that our serif,
// at the same size, overflows by a pixel or two (a label 7 units high cut a "j" to an
// "i"). The texts are drawn in the template's face at the largest pixel size, at most the
// template's, at which every label, button and radio button text of the template shows
// whole in its place; the places themselves stay as the units make them.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include "platform/qt/dialog_units.h"
#include "platform/template.h"

class QStyle;

namespace kavrel::platform::qt {

// The font for the texts of a window built from `layout` with `units`, measured with
// `style` (the application's style when nullptr).
QFont textFont(const DialogTemplate& layout, const DialogUnits& units,
               const QStyle* style = nullptr);

// Whether `text` shows whole, drawn in `font`, in a control of `kind` placed at `place`.
// Kinds that show no text of their own fit always.
bool textFits(const QFont& font, ControlKind kind, const QString& text, QRect place,
              const QStyle* style = nullptr);

}  // namespace kavrel::platform::qt
