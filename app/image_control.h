#pragma once
// A picture control in the main window's style: it shows one picture stretched to its size
// (or nothing, for a hover zone) and reports pointer movement, presses and releases with the
// mouse button, so a window can build its picture commands from it.
#include <QPixmap>
#include <QWidget>

namespace km::ui {

class ImageControl : public QWidget {
    Q_OBJECT
  public:
    explicit ImageControl(const QString& name, QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }
    // Whether the mouse pointer is over the control now (a leave may come from a picture shown
    // on top of this one while the pointer stays).
    bool pointerInside() const;

  Q_SIGNALS:
    void moved(QPoint pos);
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void left(); // the pointer left the control

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

  private:
    QPixmap picture_;
};

} // namespace km::ui
