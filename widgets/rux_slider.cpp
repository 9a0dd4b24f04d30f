/*
 * Wraps a SliderModel in a Qt widget. Each property setter and each toolkit event first gives the
 * model the widget's current size (takeWidgetSize), then lets the model act. Afterwards
 * followModel resizes the widget to whatever size the layout chose, and repaints only when the
 * model's draw count has moved. Model events come back through the sink set in the constructor and
 * are emitted as Qt signals once the widget has caught up. Pictures cross between the two sides as
 * row-by-row copies in premultiplied ARGB32.
 */
#include "widgets/rux_slider.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstring>
#include <type_traits>

namespace km {

namespace {

// Any button other than left or right, including none, maps to Middle; the model only acts on
// Left.
SliderButton buttonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return SliderButton::Left;
    case Qt::RightButton:
        return SliderButton::Right;
    default:
        return SliderButton::Middle;
    }
}

// Modifier bits combine, e.g. Shift+Alt gives 1 | 4 = 5.
int shiftOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

// Only red, green and blue are taken; the palette colour's alpha is dropped.
Pixel pixelOf(const QColor& c) {
    return makePixel(c.red(), c.green(), c.blue());
}

} // namespace

SliderPicture toSliderPicture(const QImage& image) {
    // A null image becomes a null picture, which the model treats as no picture.
    if (image.isNull())
        return nullptr;
    // ARGB32 premultiplied is 0xAARRGGBB per pixel, the model's layout.
    const QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Rows are copied one by one, width * 4 bytes each, through each side's own row pointer, so
    // their line strides need not match.
    auto r = std::make_shared<Raster>(src.width(), src.height());
    for (int y = 0; y < src.height(); ++y)
        std::memcpy(r->row(y), src.constScanLine(y), std::size_t(src.width()) * 4);
    return r;
}

QImage toQImage(const SliderPicture& picture) {
    // A null picture gives a null QImage, the widget's sign for no picture.
    if (!picture)
        return {};
    QImage out(picture->width(), picture->height(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture->height(); ++y)
        std::memcpy(out.scanLine(y), picture->row(y), std::size_t(picture->width()) * 4);
    return out;
}

ruxSlider::ruxSlider(QWidget* parent) : QWidget(parent) {
    // paintEvent covers the whole widget with either a fill or the surface, so Qt need not clear
    // the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    takeSystemColors();
    // The sink captures this; the model is a member, so it never outlives the widget.
    model_.setEventSink([this](const SliderEvent& e) { forward(e); });
    // A new instance: its thumb decides the size it starts with.
    model_.Resize(0, 0);
    followModel();
}

// --- Properties ---

// Every change runs on a model that knows the widget's current size, and the widget follows
// whatever size and drawing the change left behind.
template <class F> auto ruxSlider::change(F&& f) {
    takeWidgetSize();
    // Void lambdas and status-returning lambdas both end with followModel; only the second kind
    // passes a result back.
    if constexpr (std::is_void_v<std::invoke_result_t<F, SliderModel&>>) {
        f(model_);
        followModel();
    } else {
        auto result = f(model_);
        followModel();
        return result;
    }
}

SliderStatus ruxSlider::setValue(int v) {
    return change([v](SliderModel& m) { return m.setValue(v); });
}
SliderStatus ruxSlider::setMin(int v) {
    return change([v](SliderModel& m) { return m.setMin(v); });
}
SliderStatus ruxSlider::setMax(int v) {
    return change([v](SliderModel& m) { return m.setMax(v); });
}
void ruxSlider::setBackColor(OleColor c) {
    change([c](SliderModel& m) { m.setBackColor(c); });
}
void ruxSlider::setBackColor(const QColor& c) {
    setBackColor(oleRgb(c.red(), c.green(), c.blue()));
}
void ruxSlider::setSliderEnabled(bool e) {
    // The model's setEnabled neither lays out nor redraws, so there is nothing to follow.
    model_.setEnabled(e);
}
void ruxSlider::setOrientation(int o) {
    change([o](SliderModel& m) { m.setOrientation(o); });
}
void ruxSlider::setRailStyle(int s) {
    change([s](SliderModel& m) { m.setRailStyle(s); });
}
void ruxSlider::setShowValueTip(bool s) {
    model_.setShowValueTip(s);
}

QImage ruxSlider::SliderIcon() const {
    return toQImage(model_.SliderIcon());
}
void ruxSlider::setSliderIcon(const QImage& icon) {
    // The image is converted before the size sync, and the lambda holds the converted picture.
    change([p = toSliderPicture(icon)](SliderModel& m) { m.setSliderIcon(p); });
}
QImage ruxSlider::RailPicture() const {
    return toQImage(model_.RailPicture());
}
void ruxSlider::setRailPicture(const QImage& rail) {
    change([p = toSliderPicture(rail)](SliderModel& m) { m.setRailPicture(p); });
}

void ruxSlider::ReadProperties(const SliderProperties& bag) {
    change([&](SliderModel& m) {
        m.ReadProperties(bag);
        // The container sizes a loaded control, which lays it out.
        m.Resize(width(), height());
    });
}

QSize ruxSlider::sizeHint() const {
    return {model_.width(), model_.height()};
}

// --- Keeping widget and model in step ---

void ruxSlider::takeWidgetSize() {
    // Resize runs layout and redraw, which bumps the draw count, so it is skipped when the sizes
    // already match.
    if (model_.width() != width() || model_.height() != height())
        model_.Resize(width(), height());
}

void ruxSlider::followModel() {
    // The layout may have changed the control's size.
    if (model_.width() != width() || model_.height() != height())
        resize(model_.width(), model_.height());
    // Compares against the last draw count seen, so an unchanged surface causes no update.
    if (model_.drawCount() != paintedDraw_) {
        paintedDraw_ = model_.drawCount();
        update();
    }
}

void ruxSlider::forward(const SliderEvent& e) {
    followModel(); // the host's handler sees the control as it now is
    switch (e.kind) {
    case SliderEventKind::Click:
        Q_EMIT Click();
        break;
    case SliderEventKind::ArrivedFirst:
        Q_EMIT ArrivedFirst();
        break;
    case SliderEventKind::ArrivedLast:
        Q_EMIT ArrivedLast();
        break;
    case SliderEventKind::ValueChanged:
        Q_EMIT ValueChanged();
        break;
    case SliderEventKind::MouseDown:
        Q_EMIT MouseDown(e.shift);
        break;
    case SliderEventKind::MouseUp:
        Q_EMIT MouseUp(e.shift);
        break;
    }
}

void ruxSlider::takeSystemColors() {
    const QPalette& p = palette();
    SystemColors c;
    c.buttonFace = pixelOf(p.color(QPalette::Button));
    c.shadow = pixelOf(p.color(QPalette::Dark));
    c.highlight = pixelOf(p.color(QPalette::Light));
    c.darkShadow = pixelOf(p.color(QPalette::Shadow));
    c.light = pixelOf(p.color(QPalette::Midlight));
    model_.setSystemColors(c);
}

// --- Toolkit events ---

void ruxSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Raster& s = model_.surface();
    // The model's surface is null while its width or height is zero.
    if (s.isNull()) {
        painter.fillRect(rect(), palette().color(QPalette::Button));
        return;
    }
    // Wraps the surface without copying; it outlives the painter.
    QImage image(reinterpret_cast<const uchar*>(s.data()), s.width(), s.height(), s.width() * 4,
                 QImage::Format_ARGB32_Premultiplied);
    // This is QWidget's enabled state, not the model's Enabled property.
    if (!isEnabled()) {
        // Greyed: the picture without colour, washed out towards its mean grey.
        painter.fillRect(rect(), QColor(150, 150, 150));
        painter.setOpacity(0.55);
        painter.drawImage(0, 0, image.convertToFormat(QImage::Format_Grayscale8));
        return;
    }
    painter.drawImage(0, 0, image);
}

void ruxSlider::mousePressEvent(QMouseEvent* e) {
    // Syncing the size first means the thumb hit test uses the current layout.
    takeWidgetSize();
    model_.pointerPress(buttonOf(e->button()), shiftOf(e->modifiers()), e->position().x(),
                        e->position().y());
    followModel();
}

void ruxSlider::mouseMoveEvent(QMouseEvent* e) {
    // Qt delivers moves only while a button is held unless mouse tracking is on. The model also
    // ignores moves that are not part of a drag.
    model_.pointerMove(e->position().x(), e->position().y());
    followModel();
}

void ruxSlider::mouseReleaseEvent(QMouseEvent* e) {
    model_.pointerRelease(buttonOf(e->button()), shiftOf(e->modifiers()), e->position().x(),
                          e->position().y());
    followModel();
}

void ruxSlider::resizeEvent(QResizeEvent*) {
    takeWidgetSize();
    followModel();
}

void ruxSlider::showEvent(QShowEvent*) {
    takeWidgetSize();
    // Show only redraws; followModel then schedules the repaint.
    model_.Show();
    followModel();
}

void ruxSlider::changeEvent(QEvent* e) {
    if (e->type() == QEvent::PaletteChange) {
        // The model redraws with the new colours, and followModel repaints.
        takeSystemColors();
        followModel();
    } else if (e->type() == QEvent::EnabledChange) {
        // Greying happens in paintEvent alone, so a repaint is enough.
        update();
    }
    QWidget::changeEvent(e);
}

} // namespace km
