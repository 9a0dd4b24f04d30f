#pragma once
// The value model of the slider control ruxSlider, without any window: its properties, layout,
// thumb arithmetic, pointer handling, events and its drawing into a BGRA surface. The Qt widget
// (widgets/rux_slider.h) forwards its events here and shows surface().
//
// Errors: the Value, Min and Max setters RETURN a SliderStatus (code 380, invalid property
// value) instead of throwing; the model keeps its state when they fail.
//
// Events are raised synchronously through the sink: the host's handler runs to its end before
// the model continues, so a handler may call back into the model.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/raster.h"
#include "widgets/slider_paint.h"
#include "widgets/slider_properties.h"

namespace km {

struct SliderStatus {
    static constexpr int kInvalidPropertyValue = 380;
    int code = 0; // 0 = accepted
    bool ok() const { return code == 0; }
    explicit operator bool() const { return ok(); }
    std::string message() const;
};

enum class SliderEventKind { Click, ArrivedFirst, ArrivedLast, ValueChanged, MouseDown, MouseUp };

struct SliderEvent {
    SliderEventKind kind;
    int shift = 0; // modifier state of MouseDown and MouseUp (1 Shift, 2 Ctrl, 4 Alt)
    bool operator==(const SliderEvent&) const = default;
};

using SliderEventSink = std::function<void(const SliderEvent&)>;

enum class SliderButton { Left, Right, Middle };

class SliderModel {
  public:
    static constexpr int kHorizontal = 0;
    static constexpr int kVertical = 1;
    static constexpr int kPictureRail = 99;

    // A model straight after construction is a new instance (InitProperties has run).
    SliderModel();

    void setEventSink(SliderEventSink sink) { sink_ = std::move(sink); }
    // The platform's colours for system colours and bevels; the surface is redrawn.
    void setSystemColors(const SystemColors& colors);

    // --- Properties (names as persisted) ---
    OleColor BackColor() const { return backColor_; }
    void setBackColor(OleColor c);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool e);
    int Orientation() const { return orientation_; }
    void setOrientation(int o);
    int RailStyle() const { return railStyle_; }
    void setRailStyle(int s);
    bool ShowValueTip() const { return showValueTip_; }
    void setShowValueTip(bool s);
    int Min() const { return min_; }
    SliderStatus setMin(int m);
    int Max() const { return max_; }
    SliderStatus setMax(int m);
    int Value() const { return value_; }
    SliderStatus setValue(int v);
    // Pictures are premultiplied BGRA, held by reference; null means none.
    const SliderPicture& SliderIcon() const { return sliderIcon_; }
    void setSliderIcon(SliderPicture p);
    const SliderPicture& RailPicture() const { return railPicture_; }
    void setRailPicture(SliderPicture p);

    // Properties set since the last take (for the host's persistence).
    std::set<std::string> takeChangedProperties();

    // --- Entry points driven by the host ---
    void InitProperties();
    // Loading raises no event and accepts any Value. A Min that is not below Max cannot come
    // from the setters; such a pair is replaced by the defaults 0 and 10.
    void ReadProperties(const SliderProperties& bag);
    SliderProperties WriteProperties() const;
    void Show();
    // The surface's size changed; the layout may change it again (see width(), height()).
    void Resize(int w, int h);

    // Pointer in surface pixels; shift is the modifier state passed on with MouseDown/MouseUp.
    void pointerPress(SliderButton b, int shift, double x, double y);
    void pointerMove(double x, double y);
    void pointerRelease(SliderButton b, int shift, double x, double y);

    // --- State for drawing and inspection ---
    int width() const { return w_; }
    int height() const { return h_; }
    int range() const { return range_; }
    double thumbLeft() const { return left_; }
    double thumbTop() const { return top_; }
    SliderRect railRect() const { return rail_; }
    bool dragging() const { return dragging_; }
    double grabX() const { return grabX_; }
    double grabY() const { return grabY_; }
    bool pictureRailInUse() const { return railStyle_ == kPictureRail && railPicture_; }
    // What the control shows: W x H pixels, opaque.
    const Raster& surface() const { return surface_; }
    // Counts redraws, so a view knows when to repaint.
    std::uint64_t drawCount() const { return drawCount_; }

  private:
    int tw() const;
    int th() const;
    bool horizontal() const { return orientation_ == kHorizontal; }
    bool vertical() const { return orientation_ == kVertical; }
    void layout();
    void placeThumbFromValue();
    void moveThumbToStart();
    void valueFromThumb();
    void redraw();
    void raise(SliderEventKind k, int shift = 0);
    void markChanged(const char* name) { changed_.insert(name); }

    SliderEventSink sink_;
    SystemColors colors_;

    OleColor backColor_ = oleRgb(51, 123, 176);
    bool enabled_ = true;
    int orientation_ = kVertical;
    int railStyle_ = 0;
    bool showValueTip_ = true;
    std::int16_t min_ = 0, max_ = 10, value_ = 0;
    SliderPicture sliderIcon_;
    SliderPicture railPicture_;

    std::int32_t range_ = 10;
    double left_ = 0, top_ = 0;
    SliderRect rail_;
    bool dragging_ = false;
    double grabX_ = 0, grabY_ = 0;

    int w_ = 0, h_ = 0;
    Raster surface_;
    std::uint64_t drawCount_ = 0;
    std::set<std::string> changed_;
};

// Rounds to the nearest integer, ties to even.
int sliderRound(double v);

} // namespace km
