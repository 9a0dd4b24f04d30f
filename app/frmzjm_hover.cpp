// Hover pictures that go out when the pointer leaves them: a quick sweep across the window
// may skip the moves that reach the panel or the background, which reset them otherwise.
#include <QWidget>

#include "app/frmzjm.h"

namespace km::ui {

void Frmzjm::dropHoverPicturesOnLeave() {
    // The pointer may leave from the picture that showed the hover one, never having been seen
    // on the hover picture itself: both report, and only a pointer gone from the hover picture
    // puts it out.
    auto lookLeft = [this] {
        ImageControl* shown = studio_->portrait().sketchMode ? Imgzhaopian_ : Imgsumiao_;
        if (!Image1_->isVisible() && !router_.pending() && !shown->pointerInside())
            updateLook();
    };
    for (ImageControl* c : {Image1_, Imgzhaopian_, Imgsumiao_})
        connect(c, &ImageControl::left, this, lookLeft);
    auto lampLeft = [this] {
        if (!zdhx3_->pointerInside())
            zdhx3_->hide();
    };
    connect(zdhx2_, &ImageControl::left, this, lampLeft);
    connect(zdhx3_, &ImageControl::left, this, lampLeft);
    for (int i = 1; i <= 10; ++i) {
        ImageControl* large = bchxdt_[std::size_t(i)];
        auto slotLeft = [large] {
            if (!large->pointerInside())
                large->hide();
        };
        connect(bchx_[std::size_t(i)], &ImageControl::left, large, slotLeft);
        connect(large, &ImageControl::left, large, slotLeft);
    }
}

} // namespace km::ui
