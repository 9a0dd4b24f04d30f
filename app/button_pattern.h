#pragma once
// The main window's button pattern: a base picture and a highlight picture at one place. The
// pointer over the base (or over an extra hover zone) shows the highlight, a press on the
// highlight hides it (the pressed look), and the release runs the command and shows the
// highlight again; leaving the highlight puts it out. A command without an action is inactive: its
// base is drawn dimmed and its highlight never shows.
#include <QObject>
#include <QPixmap>
#include <functional>

#include "app/image_control.h"

namespace km::ui {

using ReleaseAction = std::function<void(Qt::MouseButton)>;

// A pressed highlight hides itself, so the release may reach the base beneath it or the window
// background instead. The press leaves its action here and whichever control gets the release
// runs it.
class PressRouter {
  public:
    void press(ReleaseAction action) { pending_ = std::move(action); }
    // Runs the pending action once; false when no press is pending.
    bool release(Qt::MouseButton button);
    bool pending() const { return bool(pending_); }

  private:
    ReleaseAction pending_;
};

class PictureCommand : public QObject {
    Q_OBJECT
  public:
    PictureCommand(ImageControl* base, ImageControl* highlight, PressRouter& router,
                   QObject* parent = nullptr);

    // The base picture at rest and when the command is inactive.
    void setBasePictures(const QPixmap& active, const QPixmap& inactive);
    // showAgain: whether the release shows the highlight again before running the action.
    void setAction(ReleaseAction action, bool showAgain = true);
    void clearAction(const QString& why);
    bool isActive() const { return bool(action_); }

    // A disabled highlight takes no clicks and does not show; the base is drawn dimmed.
    void setHighlightEnabled(bool on);

    // The highlight goes when the pointer leaves it, unless stayLit says it marks a state
    // (the current category).
    void setStayLit(std::function<bool()> stayLit) { stayLit_ = std::move(stayLit); }

    void addHoverZone(ImageControl* zone);
    // What a move over the base or a hover zone does.
    void hover();

    ImageControl* base() const { return base_; }
    ImageControl* highlight() const { return highlight_; }

  private:
    void onPressed(Qt::MouseButton button);
    void applyLook();

    ImageControl* base_;
    ImageControl* highlight_;
    PressRouter& router_;
    ReleaseAction action_;
    bool showAgain_ = true;
    QPixmap activePicture_, inactivePicture_;
    QString inactiveTip_;
    std::function<bool()> stayLit_;
};

} // namespace km::ui
