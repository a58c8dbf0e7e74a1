#include "platform/qt/picture_window.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QKeySequence>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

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
    setFixedSize(static_cast<int>(scene_.width * zoom_ + 0.5),
                 static_cast<int>(scene_.height * zoom_ + 0.5));
    update();
}

void SceneView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.scale(zoom_, zoom_);
    paintScene(painter, scene_);
}

void SceneView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();  // the scroll area scrolls
        return;
    }
    emit wheelZoom(event->angleDelta().y() > 0 ? 1.25 : 0.8);
    event->accept();
}

PictureWindow::PictureWindow(Scene scene, QWidget* owner) : QDialog(owner), scene_(std::move(scene)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(scene_.title));
    view_ = new SceneView(scene_);
    scroll_ = new QScrollArea;
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    auto* buttons = new QDialogButtonBox;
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
    connect(view_, &SceneView::wheelZoom, this, &PictureWindow::zoomBy);
    new QShortcut(QKeySequence::ZoomIn, this, [this] { zoomBy(1.25); });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), this, [this] { zoomBy(1.25); });
    new QShortcut(QKeySequence::ZoomOut, this, [this] { zoomBy(0.8); });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this, [this] { fitWhole(); });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll_, 1);
    layout->addWidget(buttons);
    resize(std::min(1000, static_cast<int>(scene_.width) + 48),
           std::min(760, static_cast<int>(scene_.height) + 96));
    // A picture larger than the window opens whole; a smaller one at its own size.
    if (scene_.width > 0 && scene_.height > 0)
        view_->setZoom(std::min({1.0, (width() - 48) / scene_.width, (height() - 96) / scene_.height}));
}

void PictureWindow::zoomBy(double factor) {
    view_->setZoom(view_->zoom() * factor);
}

void PictureWindow::fitWhole() {
    const QSize room = scroll_->viewport()->size();
    if (scene_.width > 0 && scene_.height > 0)
        view_->setZoom(std::min(room.width() / scene_.width, room.height() / scene_.height));
}

void PictureWindow::save() {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save the picture"), QDir::homePath(),
        tr("SVG picture (*.svg);;PNG image (*.png);;PDF document (*.pdf)"));
    if (path.isEmpty())
        return;
    const std::string error = writeScene(scene_, path.toStdString());
    if (!error.empty())
        QMessageBox::warning(this, windowTitle(),
                             tr("%1 could not be written: %2").arg(path, QString::fromStdString(error)));
}

}  // namespace kavrel::platform::qt
