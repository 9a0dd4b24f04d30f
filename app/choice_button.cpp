/*
 * Lets the dialog buttons change colour: ChoiceButton keeps its background colour in back_ and
 * rebuilds its whole style sheet when it changes, turning to the hover colour on the first pointer
 * move over it. ResetLabel only reports pointer moves through its moved signal, which the buttons'
 * owner can use to set them back to the rest colour.
 */
#include "app/choice_button.h"

#include <QMouseEvent>

#include "app/artwork.h"

namespace km::ui {

ChoiceButton::ChoiceButton(const QString& name, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    setObjectName(name);
    // Tracking is on so that moves without a pressed button arrive.
    setMouseTracking(true);
    setFont(art::captionFont(16, true));
    setCursor(Qt::PointingHandCursor);
    setBackColor(kChoiceRest);
}

void ChoiceButton::setBackColor(const QColor& c) {
    back_ = c;
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: rgb(20, 40, 70);"
                                 " border: 1px solid rgb(120, 150, 180); border-radius: 6px;"
                                 " padding: 6px 14px; text-align: left; }"
                                 " QPushButton:disabled { color: rgb(150, 156, 164);"
                                 " border-color: rgb(196, 200, 206); }")
                      .arg(c.name()));
}

void ChoiceButton::mouseMoveEvent(QMouseEvent* e) {
    // The check keeps repeated moves from rebuilding the style sheet each time.
    if (back_ != kChoiceHover)
        setBackColor(kChoiceHover);
    QPushButton::mouseMoveEvent(e);
    e->accept();
}

ResetLabel::ResetLabel(const QString& name, QWidget* parent) : QLabel(parent) {
    setObjectName(name);
    setMouseTracking(true);
}

void ResetLabel::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    Q_EMIT moved();
}

} // namespace km::ui
