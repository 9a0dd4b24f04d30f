// The category buttons' release and the sliders' release. For now only the highlight and the
// current category, and the re-draw of a category that is already current; the library browser,
// the default images and the sliders' adjustments come with the browser window.
#include <QCheckBox>

#include "app/frmzjm.h"

namespace km::ui {

namespace {
QString captionOf(Category c) {
    static const char *const names[12] = {"发型", "脸型", "眉毛", "眼睛", "鼻子", "胡子",
                                          "嘴型", "帽子", "眼镜", "耳环", "项链", "服装"};
    return QString::fromUtf8(names[int(c) - 1]);
}
} // namespace

void Frmzjm::installCategoryTools() {}

void Frmzjm::categoryReleased(int index, Qt::MouseButton button) {
    if (index < 0 || index >= kCategoryCount)
        return;
    const Category c = Category(index + 1);
    if (button == Qt::RightButton) {
        // Face shape, eyebrows, eyes, nose and mouth become current on the right button too.
        const bool highlights = c == Category::Face || c == Category::Eyebrows ||
                                c == Category::Eyes || c == Category::Nose || c == Category::Mouth;
        if (highlights)
            setCurrentCategory(c);
        showStatus(QStringLiteral("%1的默认图像功能尚未提供").arg(captionOf(c)), true);
        return;
    }
    const bool again = studio_->portrait().current == c;
    setCurrentCategory(c);
    if (again) {
        const Status s = studio_->redraw(c);
        if (!s)
            showStatus(QString::fromStdString(s.message), true);
        refreshCanvas();
    } else {
        showStatus(QStringLiteral("%1图库浏览窗口尚未提供；再次单击可随机更换%1").arg(captionOf(c)),
                   true);
    }
}

void Frmzjm::sliderReleased(int slider) {
    showStatus(QStringLiteral("位置与大小调节尚未提供（滑块 %1）").arg(slider), true);
}

void Frmzjm::setCurrentCategory(Category c) {
    studio_->portrait().current = c;
    for (int i = 0; i < kCategoryCount; ++i) {
        ImageControl *h = categoryHighlights_[std::size_t(i)];
        if (Category(i + 1) == c) {
            h->show();
            h->raise();
        } else {
            h->hide();
        }
    }
}

ImageControl *Frmzjm::categoryHighlight(int code) const {
    return code >= 1 && code <= kCategoryCount ? categoryHighlights_[std::size_t(code - 1)]
                                               : nullptr;
}

ImageControl *Frmzjm::hoverZone(int index) const {
    return index >= 0 && index < kCategoryCount ? wuguan_[std::size_t(index)] : nullptr;
}

QCheckBox *Frmzjm::keepBox(int index) const {
    return index >= 0 && index < kKeepFlags ? Check1_[std::size_t(index)] : nullptr;
}

void Frmzjm::syncKeepBoxes() {
    for (int i = 0; i < kKeepFlags; ++i)
        Check1_[std::size_t(i)]->setChecked(studio_->portrait().keep[std::size_t(i)]);
}

QWidget *Frmzjm::slider(int n) const {
    return n >= 1 && n <= 4 ? sliders_[std::size_t(n - 1)] : nullptr;
}

void Frmzjm::installSlider(int n, QWidget *control) {
    if (n < 1 || n > 4 || !control)
        return;
    QWidget *&place = sliders_[std::size_t(n - 1)];
    control->setParent(this);
    control->setObjectName(QStringLiteral("ruxSlider%1").arg(n));
    control->setGeometry(place->geometry());
    control->setToolTip(place->toolTip());
    control->show();
    control->raise();
    delete place;
    place = control;
}

} // namespace km::ui
