#include "platform/qt/help_window.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/qt/pictures.h"
#include "platform/qt/text.h"

namespace kavrel::platform::qt {
namespace {

constexpr unsigned long kContents = 0;
constexpr int kPictureHeight = 24;  // pictures in a page stand as high as a line or two

}  // namespace

HelpBrowser::HelpBrowser(const Assets& assets, QWidget* parent)
    : QTextBrowser(parent), assets_(assets) {
    setOpenExternalLinks(false);
    setOpenLinks(true);
}

QString HelpBrowser::pageOf(unsigned long context) {
    return context == kContents ? QStringLiteral("program.html")
                                : QString::number(context) + QStringLiteral(".html");
}

bool HelpBrowser::focusNextPrevChild(bool next) {
    // Backwards from a page none of whose links has the focus, the browser would start
    // again at its last link.
    if (!next && !textCursor().hasSelection())
        return QTextEdit::focusNextPrevChild(next);
    return QTextBrowser::focusNextPrevChild(next);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    const QString file = name.fileName();
    if (type == QTextDocument::HtmlResource) {
        for (const HelpTopic& topic : assets_.help)
            if (pageOf(topic.context) == file)
                return toQt(topic.html);
        return {};
    }
    if (type == QTextDocument::ImageResource && file.endsWith(QStringLiteral(".svg"))) {
        std::string picture = fromQt(file.chopped(4));
        QSize size = naturalSize(assets_, picture, QSize(kPictureHeight, kPictureHeight));
        if (size.height() > kPictureHeight * 4)
            size = size.scaled(size.width(), kPictureHeight * 8, Qt::KeepAspectRatio);
        else
            size = size.scaled(QSize(kPictureHeight * 4, kPictureHeight), Qt::KeepAspectRatio);
        return drawPicture(assets_, picture, size, devicePixelRatioF()).toImage();
    }
    return QTextBrowser::loadResource(type, name);
}

HelpWindow::HelpWindow(const Assets& assets)
    : QWidget(nullptr, Qt::Window), assets_(assets), browser_(new HelpBrowser(assets, this)) {
    setObjectName(QStringLiteral("help"));
    browser_->setAccessibleName(QStringLiteral("Help topic"));
    auto* contents = new QPushButton(tr("&Contents"), this);
    auto* back = new QPushButton(tr("&Back"), this);
    auto* forward = new QPushButton(tr("&Forward"), this);
    auto* close = new QPushButton(tr("C&lose"), this);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] { showTopic(kContents); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Escape and Ctrl+W close it from anywhere in it, the page included.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { showTitle(); });

    // Tab goes through the buttons, then through the page's links and back to the
    // buttons; Shift+Tab from the page's top reaches Close at once.
    QWidget::setTabOrder(contents, back);
    QWidget::setTabOrder(back, forward);
    QWidget::setTabOrder(forward, close);
    QWidget::setTabOrder(close, browser_);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
    resize(640, 560);
    setWindowIcon(iconOf(assets, "Data2"));
}

void HelpWindow::showTopic(unsigned long context) {
    if (!assets_.topic(context))
        context = kContents;
    browser_->setSource(QUrl(HelpBrowser::pageOf(context)));
    show();
    raise();
    activateWindow();
}

void HelpWindow::showTitle() {
    QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? tr("Kavrel Help") : tr("Kavrel Help - %1").arg(title));
}

}  // namespace kavrel::platform::qt
