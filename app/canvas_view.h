#pragma once
// A picture box that shows one of the portrait's rasters, pixel for pixel.
#include <QImage>
#include <QWidget>

#include "platform/raster.h"

namespace km::ui {

// Copies a BGRA raster (bytes B, G, R, A; premultiplied) into an image of the same layout.
QImage toImage(const Raster& r);

class CanvasView : public QWidget {
    Q_OBJECT
  public:
    explicit CanvasView(const QString& name, QWidget* parent = nullptr);

    void showRaster(const Raster& r);
    const QImage& image() const { return image_; }

  Q_SIGNALS:
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF pos);
    void moved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF pos);
    void released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF pos);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    QImage image_;
};

} // namespace km::ui
