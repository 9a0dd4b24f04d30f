/*
 * Describes the four main adjustment sliders by a 1-based index into a fixed table.
 * mainSliderProperties turns an entry into the property list a ruxSlider reads: colour,
 * orientation, rail and thumb pictures, and a fixed range of -15 to 15 starting at 0.
 * createMainSlider builds the widget under parent, names it by index and loads those properties.
 * Both functions reject indices outside 1 to 4.
 */
#include "widgets/main_sliders.h"

#include "widgets/slider_art.h"

namespace km {

namespace {

struct MainSlider {
    const char* tip;
    Qt::Orientation orientation;
    // Length handed to sliderRailArt for the rail picture.
    int railLength;
    QColor back;
    bool showValueTip;
};

const MainSlider kSliders[4] = {
    {"横向宽度调节", Qt::Horizontal, 140, QColor(31, 61, 105), true},
    {"纵向宽度调节", Qt::Vertical, 160, QColor(39, 94, 133), false},
    {"左右位置调节", Qt::Horizontal, 165, QColor(31, 61, 105), true},
    {"高低位置调节", Qt::Vertical, 202, QColor(51, 123, 176), false},
};

} // namespace

SliderProperties mainSliderProperties(int index) {
    // Out of range gives an empty property list.
    if (index < 1 || index > 4)
        return {};
    const MainSlider& s = kSliders[index - 1];
    const SliderPicture rail = toSliderPicture(sliderRailArt(s.orientation, s.railLength, s.back));
    const SliderPicture thumb = toSliderPicture(sliderThumbArt(s.orientation));
    // BackColor is the table colour packed by oleRgb; the same colour tints the rail art.
    return {
        {"BackColor", std::to_string(oleRgb(s.back.red(), s.back.green(), s.back.blue()))},
        {"Orientation", s.orientation == Qt::Horizontal ? "0" : "1"},
        {"RailStyle", "99"},
        {"ShowValueTip", formatBool(s.showValueTip)},
        {"Min", "-15"},
        {"Max", "15"},
        {"Value", "0"},
        {"RailPicture", formatPicture(*rail)},
        {"SliderIcon", formatPicture(*thumb)},
    };
}

// Index 2 gives the object name ruxSlider2 and the second table entry; an index out of range gives
// nullptr and no widget.
ruxSlider* createMainSlider(int index, QWidget* parent) {
    if (index < 1 || index > 4)
        return nullptr;
    auto* slider = new ruxSlider(parent);
    slider->setObjectName(QStringLiteral("ruxSlider%1").arg(index));
    slider->setToolTip(QString::fromUtf8(kSliders[index - 1].tip));
    slider->ReadProperties(mainSliderProperties(index));
    return slider;
}

} // namespace km
