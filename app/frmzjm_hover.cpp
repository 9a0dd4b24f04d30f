// Hover pictures that go out when the pointer leaves them: a quick sweep across the window
// may skip the moves that reach the panel or the background, which reset them otherwise.
#include <QWidget>

#include "app/frmzjm.h"

namespace km::ui {

void Frmzjm::dropHoverPicturesOnLeave() {
    // The sketch toggle's hover look gives way to its rest look.
    // Only the look shown by the hover (the spot over it hidden) goes; a look that is being
    // hidden also reports a leave.
    for (ImageControl* look : {Imgzhaopian_, Imgsumiao_})
        connect(look, &ImageControl::left, this, [this, look] {
            if (look->isVisible() && !Image1_->isVisible() && !router_.pending())
                updateLook();
        });
    connect(zdhx3_, &ImageControl::left, zdhx3_, &QWidget::hide);
    for (int i = 1; i <= 10; ++i)
        connect(bchxdt_[std::size_t(i)], &ImageControl::left, bchxdt_[std::size_t(i)],
                &QWidget::hide);
}

} // namespace km::ui
