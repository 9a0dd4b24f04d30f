#include "app/image_control.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

namespace km::ui {

ImageControl::ImageControl(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    // Hover behaviour needs move events without a pressed button.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ImageControl::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void ImageControl::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), picture_);
}

void ImageControl::mouseMoveEvent(QMouseEvent* e) {
    // Accepted, so the window behind does not take it for a move over its bare background.
    e->accept();
    Q_EMIT moved(e->position().toPoint());
}

void ImageControl::mousePressEvent(QMouseEvent* e) {
    e->accept();
    Q_EMIT pressed(e->button(), e->modifiers());
}

void ImageControl::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    Q_EMIT released(e->button(), e->modifiers());
}

bool ImageControl::pointerInside() const {
    return rect().contains(mapFromGlobal(QCursor::pos()));
}

void ImageControl::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    Q_EMIT left();
}

} // namespace km::ui
