#include "platform/qt/picture_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "platform/qt/owner_blocked.h"
#include "platform/qt/scene_painter.h"

namespace kavrel::platform::qt {

namespace {
constexpr double kLeastZoom = 0.1, kMostZoom = 16;
}

SceneView::SceneView(const Scene& scene, QWidget* parent) : QWidget(parent), scene_(scene) {
    setZoom(1);
    setAccessibleName(QString::fromStdString(scene.title));
}

void SceneView::setZoom(double zoom) {
    zoom_ = std::clamp(zoom, kLeastZoom, kMostZoom);
    drawn_ = QPixmap();
    setFixedSize(static_cast<int>(scene_.width * zoom_ + 0.5),
                 static_cast<int>(scene_.height * zoom_ + 0.5));
    update();
}

void SceneView::paintEvent(QPaintEvent*) {
    constexpr int kLargestKept = 6000;  // pixels a side
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    QPainter painter(this);
    if (pixels.width() > kLargestKept || pixels.height() > kLargestKept) {
        painter.scale(zoom_, zoom_);
        paintScene(painter, scene_);
        return;
    }
    if (drawn_.isNull() || drawn_.size() != pixels) {
        drawn_ = QPixmap(pixels);
        drawn_.setDevicePixelRatio(ratio);
        drawn_.fill(Qt::white);
        QPainter cache(&drawn_);
        cache.scale(zoom_, zoom_);
        paintScene(cache, scene_);
    }
    painter.drawPixmap(0, 0, drawn_);
}

void SceneView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();  // the scroll area scrolls
        return;
    }
    emit wheelZoom(event->angleDelta().y() > 0 ? 1.25 : 0.8);
    event->accept();
}

struct PictureWindow::Page {
    PicturePage page;
    Scene scene;
    bool made = false;
    QScrollArea* scroll = nullptr;
    SceneView* view = nullptr;
};

PictureWindow::PictureWindow(const std::string& title, std::vector<PicturePage> pages,
                             SceneWriter write, QWidget* owner)
    : QDialog(owner), write_(std::move(write)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(title));
    tabs_ = new QTabWidget;
    for (PicturePage& page : pages) {
        auto* p = new Page{std::move(page), {}, false, new QScrollArea, nullptr};
        p->scroll->setAlignment(Qt::AlignCenter);
        p->scroll->setBackgroundRole(QPalette::Dark);
        tabs_->addTab(p->scroll, QString::fromStdString(p->page.name));
        pages_.push_back(p);
    }
    auto* buttons = new QDialogButtonBox;
    buttons_ = buttons;
    auto* zoomIn = buttons->addButton(tr("Zoom &in"), QDialogButtonBox::ActionRole);
    auto* zoomOut = buttons->addButton(tr("Zoom &out"), QDialogButtonBox::ActionRole);
    auto* whole = buttons->addButton(tr("&Whole picture"), QDialogButtonBox::ActionRole);
    auto* saveButton = buttons->addButton(tr("&Save as..."), QDialogButtonBox::ActionRole);
    auto* closeButton = buttons->addButton(tr("&Close"), QDialogButtonBox::RejectRole);
    connect(zoomIn, &QPushButton::clicked, this, [this] { zoomBy(1.25); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { zoomBy(0.8); });
    connect(whole, &QPushButton::clicked, this, &PictureWindow::fitWhole);
    connect(saveButton, &QPushButton::clicked, this, &PictureWindow::save);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    new QShortcut(QKeySequence::ZoomIn, this, [this] { zoomBy(1.25); });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), this, [this] { zoomBy(1.25); });
    new QShortcut(QKeySequence::ZoomOut, this, [this] { zoomBy(0.8); });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this, [this] { fitWhole(); });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addWidget(buttons);
    resize(1000, 760);
    connect(tabs_, &QTabWidget::currentChanged, this, &PictureWindow::showPage);
    showPage(0);
    if (!pages_.empty() && pages_[0]->view)
        resize(std::min(1000, static_cast<int>(pages_[0]->scene.width) + 64),
               std::min(760, static_cast<int>(pages_[0]->scene.height) + 140));
}

PictureWindow::~PictureWindow() {
    for (Page* p : pages_)
        delete p;
}

void PictureWindow::showPage(int k) {
    if (k < 0 || k >= static_cast<int>(pages_.size()) || pages_[k]->made)
        return;
    Page& p = *pages_[k];
    p.made = true;
    std::string error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    p.scene = p.page.make ? p.page.make(error) : Scene{};
    QApplication::restoreOverrideCursor();
    if (!error.empty() || !(p.scene.width > 0 && p.scene.height > 0)) {
        auto* words =
            new QLabel(tr("This picture cannot be drawn: %1.")
                           .arg(QString::fromStdString(error.empty() ? "it is empty" : error)));
        words->setWordWrap(true);
        words->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        p.scroll->setWidget(words);
        return;
    }
    p.view = new SceneView(p.scene);
    connect(p.view, &SceneView::wheelZoom, this, &PictureWindow::zoomBy);
    p.scroll->setWidget(p.view);
    // A picture larger than the window opens whole; a smaller one at its own size.
    const QSize room = size() - QSize(64, 140);
    p.view->setZoom(std::min({1.0, room.width() / p.scene.width, room.height() / p.scene.height}));
}

PictureWindow::Page* PictureWindow::current() const {
    const int k = tabs_->currentIndex();
    return k >= 0 && k < static_cast<int>(pages_.size()) ? pages_[k] : nullptr;
}

SceneView* PictureWindow::view() const {
    Page* p = current();
    return p ? p->view : nullptr;
}

void PictureWindow::zoomBy(double factor) {
    if (SceneView* v = view())
        v->setZoom(v->zoom() * factor);
}

void PictureWindow::fitWhole() {
    Page* p = current();
    if (!p || !p->view)
        return;
    const QSize room = p->scroll->viewport()->size();
    p->view->setZoom(std::min(room.width() / p->scene.width, room.height() / p->scene.height));
}

void PictureWindow::closeEvent(QCloseEvent* event) {
    if (saving_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void PictureWindow::reject() {
    if (!saving_)
        QDialog::reject();
}

void PictureWindow::save() {
    Page* p = current();
    if (!p || !p->view || saving_)
        return;
    // Its buttons refuse meanwhile (assistive technology presses past Qt's modality), and
    // so does its owner.
    const OwnerBlocked ownerWhileShown(parentWidget());
    saving_ = true;
    buttons_->setEnabled(false);
    saveShown(*p);
    buttons_->setEnabled(true);
    saving_ = false;
}

void PictureWindow::saveShown(const Page& p) {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save the picture"), QDir::homePath(),
        tr("SVG picture (*.svg);;PNG image (*.png);;PDF document (*.pdf)"));
    if (path.isEmpty())
        return;
    const std::string error = write_(p.scene, path.toStdString());
    if (!error.empty())
        QMessageBox::warning(
            this, windowTitle(),
            tr("%1 could not be written: %2").arg(path, QString::fromStdString(error)));
}

}  // namespace kavrel::platform::qt
