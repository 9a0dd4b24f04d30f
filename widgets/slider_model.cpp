#include "widgets/slider_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "widgets/slider_default_icon.h"

namespace km {

namespace {

constexpr int kMin16 = std::numeric_limits<std::int16_t>::min();
constexpr int kMax16 = std::numeric_limits<std::int16_t>::max();

// Edge kind of the bevelled rail styles 0 to 4; other styles draw no rail.
int railEdge(int style) {
    switch (style) {
    case 0:
        return kEdgeSunken;
    case 1:
        return kEdgeRaised;
    case 2:
        return kBdrSunkenOuter;
    case 3:
        return kBdrRaisedInner;
    case 4:
        return 0;
    default:
        return -1;
    }
}

} // namespace

int sliderRound(double v) {
    // Clamped first: converting a double outside int's range is undefined.
    v = std::clamp(v, double(std::numeric_limits<int>::min()),
                   double(std::numeric_limits<int>::max()));
    return int(std::nearbyint(v)); // the default rounding mode: nearest, ties to even
}

std::string SliderStatus::message() const {
    if (ok())
        return {};
    return "无效的属性值 (" + std::to_string(code) + ")";
}

SliderModel::SliderModel() {
    InitProperties();
}

void SliderModel::setSystemColors(const SystemColors& colors) {
    colors_ = colors;
    redraw();
}

int SliderModel::tw() const {
    return sliderIcon_ ? sliderIcon_->width() : 0;
}
int SliderModel::th() const {
    return sliderIcon_ ? sliderIcon_->height() : 0;
}

// --- Setters ---

void SliderModel::setBackColor(OleColor c) {
    backColor_ = c;
    redraw();
    markChanged("BackColor");
}

void SliderModel::setEnabled(bool e) {
    enabled_ = e;
    markChanged("Enabled");
}

void SliderModel::setShowValueTip(bool s) {
    showValueTip_ = s;
    markChanged("ShowValueTip");
}

void SliderModel::setOrientation(int o) {
    orientation_ = o;
    moveThumbToStart();
    layout();
    markChanged("Orientation");
}

void SliderModel::setRailStyle(int s) {
    railStyle_ = s;
    layout();
    markChanged("RailStyle");
}

void SliderModel::setSliderIcon(SliderPicture p) {
    sliderIcon_ = std::move(p);
    layout();
    markChanged("SliderIcon");
}

void SliderModel::setRailPicture(SliderPicture p) {
    railPicture_ = std::move(p);
    layout();
    markChanged("RailPicture");
}

SliderStatus SliderModel::setValue(int v) {
    if (v < min_ || v > max_)
        return {SliderStatus::kInvalidPropertyValue};
    if (v != value_) {
        value_ = std::int16_t(v);
        // While dragging, the drag has already put the thumb on this value's position.
        if (!dragging_)
            placeThumbFromValue();
        redraw();
        raise(SliderEventKind::ValueChanged);
        if (v == max_)
            raise(SliderEventKind::ArrivedLast);
        if (v == min_)
            raise(SliderEventKind::ArrivedFirst);
    }
    markChanged("Value");
    return {};
}

SliderStatus SliderModel::setMin(int m) {
    if (m < kMin16 || m >= max_)
        return {SliderStatus::kInvalidPropertyValue};
    min_ = std::int16_t(m);
    setValue(m);
    range_ = std::int32_t(max_) - min_;
    markChanged("Min");
    return {};
}

SliderStatus SliderModel::setMax(int m) {
    if (m > kMax16 || min_ >= m)
        return {SliderStatus::kInvalidPropertyValue};
    // The thumb stays and Value may now lie above Max.
    max_ = std::int16_t(m);
    range_ = std::int32_t(max_) - min_;
    markChanged("Max");
    return {};
}

std::set<std::string> SliderModel::takeChangedProperties() {
    std::set<std::string> out;
    out.swap(changed_);
    return out;
}

// --- Lifecycle ---

void SliderModel::InitProperties() {
    enabled_ = true;
    orientation_ = kVertical;
    railStyle_ = 0;
    showValueTip_ = true;
    min_ = 0;
    max_ = 10;
    value_ = 0;
    range_ = 10;
    backColor_ = oleRgb(51, 123, 176);
    railPicture_.reset();
    sliderIcon_ = defaultSliderIcon();
    dragging_ = false;
    moveThumbToStart();
}

void SliderModel::ReadProperties(const SliderProperties& bag) {
    backColor_ = readColor(bag, "BackColor").value_or(kSystemButtonFace);
    enabled_ = readBool(bag, "Enabled").value_or(true);
    orientation_ = readInt16(bag, "Orientation").value_or(kVertical);
    railStyle_ = readInt16(bag, "RailStyle").value_or(0);
    showValueTip_ = readBool(bag, "ShowValueTip").value_or(true);
    min_ = readInt16(bag, "Min").value_or(0);
    max_ = readInt16(bag, "Max").value_or(10);
    value_ = readInt16(bag, "Value").value_or(0);
    if (min_ >= max_) {
        // An empty or reversed range has no value mapping (a division by zero or a thumb that
        // runs backwards); the setters never produce one.
        min_ = 0;
        max_ = 10;
    }
    sliderIcon_ = readPicture(bag, "SliderIcon").value_or(nullptr);
    railPicture_ = readPicture(bag, "RailPicture").value_or(nullptr);
    range_ = std::int32_t(max_) - min_;
    dragging_ = false;
    if (sliderIcon_) {
        left_ = double(value_ - min_) * (w_ - tw()) / range_;
        top_ = h_ - th() - double(value_ - min_) * (h_ - th()) / range_;
    }
}

SliderProperties SliderModel::WriteProperties() const {
    SliderProperties bag;
    bag["BackColor"] = std::to_string(backColor_);
    bag["Enabled"] = formatBool(enabled_);
    bag["Orientation"] = std::to_string(orientation_);
    bag["RailStyle"] = std::to_string(railStyle_);
    bag["ShowValueTip"] = formatBool(showValueTip_);
    bag["Min"] = std::to_string(min_);
    bag["Max"] = std::to_string(max_);
    bag["Value"] = std::to_string(value_);
    if (sliderIcon_)
        bag["SliderIcon"] = formatPicture(*sliderIcon_);
    if (railPicture_)
        bag["RailPicture"] = formatPicture(*railPicture_);
    return bag;
}

void SliderModel::Show() {
    redraw();
}

void SliderModel::Resize(int w, int h) {
    w_ = std::max(w, 0);
    h_ = std::max(h, 0);
    layout();
}

// --- Layout ---

void SliderModel::moveThumbToStart() {
    if (horizontal()) {
        left_ = 0;
        top_ = 0;
    } else if (vertical()) {
        left_ = 0;
        top_ = h_ - th();
    }
}

void SliderModel::placeThumbFromValue() {
    if (!sliderIcon_ || range_ <= 0)
        return;
    const double along = value_ - min_;
    if (horizontal())
        left_ = along * (w_ - tw()) / range_; // unrounded: the thumb rests between pixels
    else if (vertical())
        top_ = h_ - th() - along * (h_ - th()) / range_;
}

void SliderModel::layout() {
    // Every step needs the thumb's size; without a thumb picture they are skipped.
    if (sliderIcon_ && (horizontal() || vertical())) {
        const int t_w = tw(), t_h = th();
        const bool pictureRail = pictureRailInUse();
        const int rw = pictureRail ? railPicture_->width() : 0;
        const int rh = pictureRail ? railPicture_->height() : 0;
        // 1. Size: a picture rail fixes both sides, else the thumb fixes the cross side.
        if (pictureRail) {
            w_ = horizontal() ? rw + 4 : std::max(t_w, rw);
            h_ = horizontal() ? std::max(t_h, rh) : rh + 4;
        } else if (horizontal()) {
            w_ = w_ == 0 ? t_w : w_;
            h_ = t_h;
        } else {
            h_ = h_ == 0 ? t_h : h_;
            w_ = t_w;
        }
        // 2. Cross position: centred on a picture rail that is thicker than the thumb.
        if (horizontal())
            top_ = pictureRail && t_h < rh ? (rh - t_h) / 2.0 : 0;
        else
            left_ = pictureRail && t_w < rw ? (rw - t_w) / 2.0 : 0;
        // 3. Position along the rail.
        placeThumbFromValue();
        // 4. A rail 4 pixels thick on the thumb's middle line, 2 pixels beyond the travel of
        //    the thumb's centre at each end.
        if (horizontal()) {
            rail_.top = sliderRound((t_h - 4) / 2.0);
            rail_.bottom = rail_.top + 4;
            rail_.left = sliderRound(t_w / 2.0 - 2);
            rail_.right = rail_.left + w_ - t_w + 4;
        } else {
            rail_.left = sliderRound((t_w - 4) / 2.0);
            rail_.right = rail_.left + 4;
            rail_.top = sliderRound(t_h / 2.0 - 2);
            rail_.bottom = rail_.top + h_ - t_h + 4;
        }
    }
    redraw();
}

// --- Pointer ---

void SliderModel::pointerPress(SliderButton b, int shift, double x, double y) {
    if (!enabled_ || b != SliderButton::Left)
        return;
    dragging_ = true;
    const bool onThumb = x >= left_ && x < left_ + tw() && y >= top_ && y < top_ + th();
    if (onThumb) {
        grabX_ = x - left_;
        grabY_ = y - top_;
    } else {
        // The thumb's centre jumps to the pointer.
        grabX_ = tw() / 2.0;
        grabY_ = th() / 2.0;
        pointerMove(x, y);
    }
    raise(SliderEventKind::MouseDown, shift);
}

void SliderModel::pointerMove(double x, double y) {
    // A travel of zero or less (the thumb fills the control) has no value mapping: the drag
    // leaves thumb and value alone.
    if (!dragging_ || !sliderIcon_ || range_ <= 0)
        return;
    if (horizontal()) {
        const int travel = w_ - tw();
        if (travel <= 0)
            return;
        const double p = x - grabX_;
        left_ = p < 0 ? 0 : (p <= travel ? p : travel);
    } else if (vertical()) {
        const int travel = h_ - th();
        if (travel <= 0)
            return;
        const double p = y - grabY_;
        top_ = p < 0 ? 0 : (p <= travel ? p : travel);
    } else {
        return;
    }
    valueFromThumb();
}

void SliderModel::valueFromThumb() {
    int v = 0;
    if (horizontal()) {
        const int travel = w_ - tw();
        v = sliderRound(left_ / travel * range_ + min_);
        left_ = double(v - min_) * travel / range_; // snap onto the whole value
    } else {
        const int travel = h_ - th();
        v = sliderRound((travel - top_) / travel * range_ + min_);
        top_ = travel - double(v - min_) * travel / range_;
    }
    setValue(v); // v lies in Min..Max, so it is accepted
}

void SliderModel::pointerRelease(SliderButton b, int shift, double x, double y) {
    // The drag ends before the host hears of the release, so a handler that sets Value (the
    // clothing sliders snap back to their limits) moves the thumb with it.
    const bool wasDragging = dragging_;
    dragging_ = false;
    if (b == SliderButton::Left && x >= 0 && x < w_ && y >= 0 && y < h_)
        raise(SliderEventKind::Click);
    if (wasDragging)
        raise(SliderEventKind::MouseUp, shift);
}

// --- Drawing ---

void SliderModel::redraw() {
    ++drawCount_;
    if (w_ <= 0 || h_ <= 0) {
        surface_ = Raster();
        return;
    }
    const Pixel back = colors_.resolve(backColor_);
    if (surface_.width() == w_ && surface_.height() == h_)
        surface_.fill(back);
    else
        surface_ = Raster(w_, h_, back);

    if (railStyle_ == kPictureRail) {
        if (railPicture_ && horizontal())
            drawPicture(surface_, *railPicture_, 2,
                        sliderRound((h_ - railPicture_->height()) / 2.0));
        else if (railPicture_ && vertical())
            drawPicture(surface_, *railPicture_, sliderRound((w_ - railPicture_->width()) / 2.0),
                        2);
    } else if (const int edge = railEdge(railStyle_); edge >= 0) {
        drawBevel(surface_, rail_, edge, colors_);
    }

    if (sliderIcon_)
        drawPicture(surface_, *sliderIcon_, sliderRound(left_), sliderRound(top_));
}

void SliderModel::raise(SliderEventKind k, int shift) {
    // A copy, so a handler may replace the sink while it runs.
    const SliderEventSink sink = sink_;
    if (sink)
        sink(SliderEvent{k, shift});
}

} // namespace km
