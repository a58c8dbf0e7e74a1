// The Save As dialog of the desktop platform: a QFileDialog that offers the request's
// kinds of file and starts in the directory the user last saved in, which QSettings keeps
// from one run of the program to the next.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include "platform/qt/owner_blocked.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/text.h"
#include "platform/qt/window_widget.h"

namespace kavrel::platform::qt {
namespace {

const QString kLastSaveDirectory = QStringLiteral("files/lastSaveDirectory");

QSettings settings() {
    return QSettings(QStringLiteral("Kavrel"), QStringLiteral("Kavrel"));
}

QString filterOf(const FileKind& kind) {
    return toQt(kind.description) + QStringLiteral(" (*.") + toQt(kind.extension) +
           QStringLiteral(")");
}

// The directory to start in: the last one saved in while it exists, else the request's.
QString startDirectory(const SaveRequest& request) {
    const QString last = settings().value(kLastSaveDirectory).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return toQt(request.directory);
}

}  // namespace

std::string QtPlatform::pickSaveFile(Window& owner, const SaveRequest& request) {
    QStringList filters;
    for (const FileKind& kind : request.kinds)
        filters << filterOf(kind);
    QFileDialog dialog(widgetOf(owner), toQt(request.caption),
                       QDir(startDirectory(request)).filePath(toQt(request.suggestedName)),
                       filters.join(QStringLiteral(";;")));
    dialog.setObjectName(QStringLiteral("PickSaveFile"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension takes the one of the kind chosen.
    auto suffixOf = [&request, filters](const QString& filter) {
        const qsizetype k = filters.indexOf(filter);
        return k >= 0 ? toQt(request.kinds[static_cast<std::size_t>(k)].extension) : QString();
    };
    if (!request.kinds.empty())
        dialog.setDefaultSuffix(toQt(request.kinds.front().extension));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, suffixOf](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
    const OwnerBlocked whileShown(widgetOf(owner));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().first();
    QSettings kept = settings();
    kept.setValue(kLastSaveDirectory, QFileInfo(path).absolutePath());
    kept.sync();
    return QDir::toNativeSeparators(path).toLocal8Bit().toStdString();
}

}  // namespace kavrel::platform::qt
