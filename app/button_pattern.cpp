#include "app/button_pattern.h"

namespace km::ui {

bool PressRouter::release(Qt::MouseButton button) {
    if (!pending_)
        return false;
    // Taken out first: the action may close the window or start another press.
    ReleaseAction action = std::move(pending_);
    pending_ = nullptr;
    action(button);
    return true;
}

PictureCommand::PictureCommand(ImageControl* base, ImageControl* highlight, PressRouter& router,
                               QObject* parent)
    : QObject(parent), base_(base), highlight_(highlight), router_(router) {
    highlight_->hide();
    connect(base_, &ImageControl::moved, this, &PictureCommand::hover);
    connect(highlight_, &ImageControl::pressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers) { onPressed(b); });
    // A quick sweep may skip the panel's reset: the pointer leaving the base (it may never
    // have been seen on the highlight) or the highlight puts the highlight out.
    auto drop = [this] {
        if (highlight_->isVisible() && !highlight_->pointerInside() && (!stayLit_ || !stayLit_()))
            highlight_->hide();
    };
    connect(base_, &ImageControl::left, this, drop);
    connect(highlight_, &ImageControl::left, this, drop);
    applyLook();
}

void PictureCommand::setBasePictures(const QPixmap& active, const QPixmap& inactive) {
    activePicture_ = active;
    inactivePicture_ = inactive;
    applyLook();
}

void PictureCommand::setAction(ReleaseAction action, bool showAgain) {
    action_ = std::move(action);
    showAgain_ = showAgain;
    inactiveTip_.clear();
    applyLook();
}

void PictureCommand::clearAction(const QString& why) {
    action_ = nullptr;
    inactiveTip_ = why;
    highlight_->hide();
    applyLook();
}

void PictureCommand::setHighlightEnabled(bool on) {
    highlight_->setEnabled(on);
    if (!on)
        highlight_->hide();
    applyLook();
}

void PictureCommand::addHoverZone(ImageControl* zone) {
    connect(zone, &ImageControl::moved, this, &PictureCommand::hover);
}

void PictureCommand::hover() {
    if (!action_ || !highlight_->isEnabled())
        return;
    highlight_->show();
    highlight_->raise();
}

void PictureCommand::onPressed(Qt::MouseButton) {
    if (!action_)
        return;
    highlight_->hide();
    router_.press([this](Qt::MouseButton b) {
        if (showAgain_)
            highlight_->show();
        // A copy: the action may replace this command's action.
        ReleaseAction run = action_;
        if (run)
            run(b);
    });
}

void PictureCommand::applyLook() {
    const bool active = bool(action_) && highlight_->isEnabled();
    const QPixmap& pic = active || inactivePicture_.isNull() ? activePicture_ : inactivePicture_;
    if (!pic.isNull())
        base_->setPicture(pic);
    base_->setToolTip(action_ ? highlight_->toolTip() : inactiveTip_);
}

} // namespace km::ui
