#include "app/canvas_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <cstring>

namespace km::ui {

QImage toImage(const Raster& r) {
    if (r.isNull())
        return {};
    QImage img(r.width(), r.height(), QImage::Format_ARGB32_Premultiplied);
    // Both sides store one 32-bit 0xAARRGGBB value per pixel, so rows copy as they are.
    const std::size_t rowBytes = std::size_t(r.width()) * 4;
    for (int y = 0; y < r.height(); ++y)
        std::memcpy(img.scanLine(y), r.row(y), rowBytes);
    return img;
}

CanvasView::CanvasView(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasView::showRaster(const Raster& r) {
    image_ = toImage(r);
    update();
}

void CanvasView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (image_.isNull())
        p.fillRect(rect(), Qt::white);
    else
        p.drawImage(0, 0, image_);
}

void CanvasView::mousePressEvent(QMouseEvent* e) {
    e->accept();
    Q_EMIT pressed(e->button(), e->modifiers(), e->position());
}

void CanvasView::mouseMoveEvent(QMouseEvent* e) {
    // The canvas is not window background: a move here resets no highlight.
    e->accept();
    Q_EMIT moved(e->buttons(), e->modifiers(), e->position());
}

void CanvasView::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    Q_EMIT released(e->button(), e->modifiers(), e->position());
}

} // namespace km::ui
