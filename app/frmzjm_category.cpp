// The category buttons' release, the sliders and the two windows that choose and adjust
// features: the library browser FrmTK and the conditions window FrmTZSD.
#include <QCheckBox>

#include "app/frmzjm.h"
#include "compose/category_command.h"
#include "compose/frm_tk.h"
#include "compose/frm_tzsd.h"
#include "compose/studio_actions.h"
#include "widgets/main_sliders.h"

namespace km::ui {

namespace {

// Slider n takes values[n - 1], so slider numbers run 1..4 while the array index is zero-based; a
// slot whose widget is not a ruxSlider is skipped without error.
void setSliders(Frmzjm& w, const SliderValues& values) {
    for (int n = 1; n <= 4; ++n)
        if (auto* s = qobject_cast<ruxSlider*>(w.slider(n)))
            // The slider cannot show a value past its ends; the field keeps its own value.
            s->setValue(sliderShownValue(values[std::size_t(n - 1)]));
}

// Callbacks that FrmTK and FrmTZSD make into the main window. Each window gets its own instance
// from installCategoryTools, and it holds only a reference to w, so it must not be used after the
// main window is gone.
class WindowHostOf : public WindowHost {
  public:
    explicit WindowHostOf(Frmzjm& w) : w_(w) {}
    // A changed portrait needs both views redrawn, the canvas and the history strip.
    void portraitChanged() override {
        w_.refreshCanvas();
        w_.refreshHistory();
    }
    void keepFlagsChanged() override { w_.syncKeepBoxes(); }
    void setSliderValues(const SliderValues& v) override { setSliders(w_, v); }
    // Only the mark: the highlight goes with the next hover reset.
    void clearCurrentCategory() override { w_.studio().portrait().current = Category::None; }
    void showMessage(const std::string& text) override {
        w_.showStatus(QString::fromStdString(text), true);
    }

  private:
    Frmzjm& w_;
};

// Callbacks for categoryButtonRelease. categoryReleased builds one on the stack for each button
// release, so it lives only for that call.
class CategoryHostOf : public CategoryButtonHost {
  public:
    explicit CategoryHostOf(Frmzjm& w) : w_(w) {}
    void positionSliders(const SliderValues& v) override { setSliders(w_, v); }
    // Exactly one highlight stays visible, the one whose code equals c, and it is raised over its
    // neighbours; when c matches no code in 1..kCategoryCount, every highlight is hidden.
    void showCategoryHighlight(Category c) override {
        for (int code = 1; code <= kCategoryCount; ++code) {
            ImageControl* h = w_.categoryHighlight(code);
            h->setVisible(Category(code) == c);
            if (Category(code) == c)
                h->raise();
        }
    }
    void openBrowser(Category c) override {
        // Every opening starts from a freshly loaded window: page 1, nothing highlighted.
        w_.unloadToolWindow(QStringLiteral("FrmTK"));
        if (auto* tk = qobject_cast<FrmTK*>(w_.openToolWindow(QStringLiteral("FrmTK"))))
            tk->openOn(c);
    }
    // Unlike openBrowser, this uses loadToolWindow and unloads nothing first, so an already loaded
    // browser keeps its state and is only set up for c.
    void setUpBrowserWindow(Category c) override {
        if (auto* tk = qobject_cast<FrmTK*>(w_.loadToolWindow(QStringLiteral("FrmTK"))))
            tk->setUpFor(c);
    }
    void keepFlagsChanged() override { w_.syncKeepBoxes(); }

  private:
    Frmzjm& w_;
};

} // namespace

// Each tool window gets its own WindowHostOf. The four main sliders replace the placeholders
// already in sliders_ through installSlider. The int that MouseUp carries is ignored, because
// sliderReleased reads the value from the slider itself.
void Frmzjm::installCategoryTools() {
    setToolFactory(QStringLiteral("FrmTK"), [](Frmzjm& w) -> QWidget* {
        return new FrmTK(w.studio(), std::make_unique<WindowHostOf>(w));
    });
    setToolFactory(QStringLiteral("FrmTZSD"), [](Frmzjm& w) -> QWidget* {
        return new FrmTZSD(w.studio(), std::make_unique<WindowHostOf>(w));
    });
    for (int n = 1; n <= 4; ++n) {
        ruxSlider* s = createMainSlider(n, this);
        installSlider(n, s);
        connect(s, &ruxSlider::MouseUp, this, [this, n](int) { sliderReleased(n); });
    }
}

// index is zero-based and maps to the category code index + 1, so index 0 is code 1. Out-of-range
// indices do nothing. The canvas and history are redrawn even when the release fails, and the
// failure message is shown afterwards.
void Frmzjm::categoryReleased(int index, Qt::MouseButton button) {
    if (index < 0 || index >= kCategoryCount)
        return;
    CategoryHostOf host(*this);
    StudioActions actions(*studio_);
    const Status s = categoryButtonRelease(app(), studio_->portrait(), actions, host,
                                           Category(index + 1), button == Qt::RightButton);
    refreshCanvas();
    refreshHistory();
    if (!s)
        showStatus(QString::fromStdString(s.message), true);
}

// releaseSlider gets the slider's role n - 1 and returns the value the slider should show. Only
// when that differs from what the user released at is the slider moved.
void Frmzjm::sliderReleased(int n) {
    auto* s = qobject_cast<ruxSlider*>(slider(n));
    if (!s)
        return;
    const int v = s->Value();
    const int shown = releaseSlider(studio_->portrait(), SliderRole(n - 1), v);
    if (shown != v)
        s->setValue(shown);
    // Slider releases take no snapshot.
    recompose();
}

// Sets both the mark and the highlight, unlike WindowHostOf::clearCurrentCategory, which changes
// only the mark. The chosen highlight is raised so that it sits above overlapping controls.
void Frmzjm::setCurrentCategory(Category c) {
    studio_->portrait().current = c;
    for (int i = 0; i < kCategoryCount; ++i) {
        ImageControl* h = categoryHighlights_[std::size_t(i)];
        if (Category(i + 1) == c) {
            h->show();
            h->raise();
        } else {
            h->hide();
        }
    }
}

// Takes a category code from 1 to kCategoryCount, so code 1 is categoryHighlights_[0]; anything
// else gives nullptr.
ImageControl* Frmzjm::categoryHighlight(int code) const {
    return code >= 1 && code <= kCategoryCount ? categoryHighlights_[std::size_t(code - 1)]
                                               : nullptr;
}

// Unlike categoryHighlight, index here is zero-based: 0..kCategoryCount-1.
ImageControl* Frmzjm::hoverZone(int index) const {
    return index >= 0 && index < kCategoryCount ? wuguan_[std::size_t(index)] : nullptr;
}

QCheckBox* Frmzjm::keepBox(int index) const {
    return index >= 0 && index < kKeepFlags ? Check1_[std::size_t(index)] : nullptr;
}

// Check box i mirrors keep flag i of the current portrait; the flags are read, never written,
// here.
void Frmzjm::syncKeepBoxes() {
    for (int i = 0; i < kKeepFlags; ++i)
        Check1_[std::size_t(i)]->setChecked(studio_->portrait().keep[std::size_t(i)]);
}

// n runs from 1 to 4, so n = 4 gives sliders_[3]; anything else gives nullptr.
QWidget* Frmzjm::slider(int n) const {
    return n >= 1 && n <= 4 ? sliders_[std::size_t(n - 1)] : nullptr;
}

// The slot must already hold a widget, because its geometry and tool tip are copied before it is
// deleted. place is a reference into sliders_, so assigning it replaces the array entry. A null
// control or an n outside 1..4 leaves the slot unchanged.
void Frmzjm::installSlider(int n, QWidget* control) {
    if (n < 1 || n > 4 || !control)
        return;
    QWidget*& place = sliders_[std::size_t(n - 1)];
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
