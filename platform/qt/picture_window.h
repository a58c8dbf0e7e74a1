// The window that shows a picture of the program: zoomed with Ctrl and the wheel, Ctrl++,
// Ctrl+- and Ctrl+0 (the whole picture), saved as SVG, PNG or PDF, closed with Escape or
// Ctrl+W. The window owns its copy of the scene and deletes itself when closed.
#pragma once

#include <QDialog>

#include "platform/scene.h"

class QScrollArea;

namespace kavrel::platform::qt {

class SceneView;

class PictureWindow : public QDialog {
    Q_OBJECT

  public:
    PictureWindow(Scene scene, QWidget* owner);
    SceneView* view() const { return view_; }

  public slots:
    void zoomBy(double factor);
    void fitWhole();
    void save();

  private:
    Scene scene_;
    SceneView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
};

// The scene drawn at a zoom, sized to it.
class SceneView : public QWidget {
    Q_OBJECT

  public:
    explicit SceneView(const Scene& scene, QWidget* parent = nullptr);
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    const Scene& scene() const { return scene_; }

  signals:
    void wheelZoom(double factor);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    const Scene& scene_;
    double zoom_ = 1;
};

}  // namespace kavrel::platform::qt
