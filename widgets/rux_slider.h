#pragma once
// ruxSlider: the self-drawn slider control. A thumb picture is dragged along a rail,
// horizontally or vertically, over a range of 16-bit integers.
//
// Use:
//   auto* s = new km::ruxSlider(parent);           // a new instance: vertical, 0 to 10, value 0
//   s->setObjectName("ruxSlider1");
//   s->ReadProperties(bag);                        // or the setters below
//   connect(s, &km::ruxSlider::MouseUp, ...);      // the host acts on the release
//   if (!s->setValue(v)) ...                       // code 380: v outside Min..Max, nothing changed
// widgets/main_sliders.h configures the main window's four instances.
//
// Property setters behave as the control's properties do: setValue, setMin and setMax return a
// SliderStatus (code 380 when rejected, never thrown); the others always succeed. The control
// may change its own size (a picture rail fixes it; a thumb fixes the cross side), so hosts
// place it with move() and read its size back.
//
// Enabled (setSliderEnabled) is the control's own property: when false a press starts no drag,
// but a left release inside still raises Click and nothing is drawn differently. QWidget's
// setEnabled(false) is the toolkit's switch: the control then takes no input and looks greyed.
//
// Signals are emitted synchronously from inside the control's handlers. A value change emits
// ValueChanged, then ArrivedLast or ArrivedFirst at the ends; a press off the thumb changes the
// value before it emits MouseDown; a release emits Click (left button, pointer inside) before
// MouseUp (when a drag ends, the drag already over so the handler may set Value).
// shift: 1 Shift, 2 Ctrl, 4 Alt.
#include <QImage>
#include <QWidget>

#include "widgets/slider_model.h"

namespace km {

class ruxSlider : public QWidget {
    Q_OBJECT

  public:
    explicit ruxSlider(QWidget* parent = nullptr);

    int Value() const { return model_.Value(); }
    SliderStatus setValue(int v);
    int Min() const { return model_.Min(); }
    SliderStatus setMin(int m);
    int Max() const { return model_.Max(); }
    SliderStatus setMax(int m);

    OleColor BackColor() const { return model_.BackColor(); }
    void setBackColor(OleColor c);
    void setBackColor(const QColor& c);
    bool Enabled() const { return model_.Enabled(); }
    void setSliderEnabled(bool e);
    int Orientation() const { return model_.Orientation(); } // 0 horizontal, 1 vertical
    void setOrientation(int o);
    int RailStyle() const { return model_.RailStyle(); } // 0..4 bevelled, 99 the rail picture
    void setRailStyle(int s);
    bool ShowValueTip() const { return model_.ShowValueTip(); } // kept; no tip is drawn
    void setShowValueTip(bool s);
    // Pictures: a null image means none. The thumb's transparency is honoured.
    QImage SliderIcon() const;
    void setSliderIcon(const QImage& icon);
    QImage RailPicture() const;
    void setRailPicture(const QImage& rail);

    // Persistence: loading raises no signal and accepts any Value.
    void ReadProperties(const SliderProperties& bag);
    SliderProperties WriteProperties() const { return model_.WriteProperties(); }

    // The value model: thumb position, rail rectangle, drag state, the drawn surface.
    const SliderModel& model() const { return model_; }

    QSize sizeHint() const override;

  Q_SIGNALS:
    void Click();
    void ArrivedFirst();
    void ArrivedLast();
    void ValueChanged();
    void MouseDown(int shift);
    void MouseUp(int shift);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    template <class F> auto change(F&& f);
    void takeWidgetSize();
    void followModel();
    void forward(const SliderEvent& e);
    void takeSystemColors();

    SliderModel model_;
    std::uint64_t paintedDraw_ = 0;
};

// Conversions between the toolkit's images and the model's premultiplied BGRA pictures.
SliderPicture toSliderPicture(const QImage& image);
QImage toQImage(const SliderPicture& picture);

} // namespace km
