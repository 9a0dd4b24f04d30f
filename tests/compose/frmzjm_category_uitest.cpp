// The main window's category buttons and sliders wired to the browser and conditions windows.
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "app/canvas_view.h"
#include "app/frmkaishi.h"
#include "app/frmzjm.h"
#include "app/window_fixture.h"
#include "compose/frm_tk.h"
#include "compose/frm_tzsd.h"
#include "widgets/rux_slider.h"

using namespace km;
using km::ui::FrmTK;
using km::ui::Frmzjm;

namespace {

// Drives the main portrait window through its category buttons, sliders and tool windows, then
// checks the portrait, history and widgets after each step. Every test builds a fresh window over
// a generated library in a temporary folder, with random picks seeded at 11 so they repeat from
// run to run. The slider and browser helpers look up the window's own children. The release helper
// sets a slider value and then calls sliderReleased, the call a mouse release on the slider ends
// in. Category numbers go to categoryReleased as the index constants, while keepBox and
// categoryHighlight use their own indexes: the nose, 4, pairs with keep box 4 and highlight 5.
std::unique_ptr<Frmzjm> makeWindow(const test::TempDir& dir) {
    test::makeWindowLibrary(dir.path());
    auto w = std::make_unique<Frmzjm>(AppFolder(dir.path()), std::make_unique<SeededRandom>(11));
    // Delete-on-close is turned off so that closing the window inside a test cannot destroy a
    // widget the unique_ptr still owns.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    // Shown so that visibility checks on the tool windows and the synthetic mouse events in the
    // drag test act on a laid-out widget.
    w->show();
    return w;
}

constexpr int kNose = 4, kBeard = 5, kMouth = 6, kHat = 7, kClothing = 11; // wuguan indexes

// Null when slider n is not a ruxSlider; slidersAreTheRealControls checks this for n from 1 to 4.
ruxSlider* slider(Frmzjm& w, int n) {
    return qobject_cast<ruxSlider*>(w.slider(n));
}

// Null until a tool window named FrmTK exists, so callers either guard with && or call it only
// after a category click.
FrmTK* browser(Frmzjm& w) {
    return qobject_cast<FrmTK*>(w.toolWindow("FrmTK"));
}

// A failed QVERIFY records the failure and returns from this helper only, so the calling test
// carries on to its next checks.
void release(Frmzjm& w, int n, int value) {
    QVERIFY(slider(w, n)->setValue(value).ok());
    w.sliderReleased(n);
}

} // namespace

class FrmzjmCategoryTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void slidersAreTheRealControls() {
        test::TempDir dir;
        auto w = makeWindow(dir);
        for (int n = 1; n <= 4; ++n) {
            QVERIFY(slider(*w, n));
            QCOMPARE(slider(*w, n)->objectName(), QString("ruxSlider%1").arg(n));
            QCOMPARE(slider(*w, n)->Min(), -15);
            QCOMPARE(slider(*w, n)->Max(), 15);
        }
    }

    // A first left click opens the browser on that category without a history snapshot, and a
    // second left click on the same category redraws and takes one.
    void leftClickOpensTheBrowserSecondClickRedraws() {
        test::TempDir dir;
        auto w = makeWindow(dir);
        w->categoryReleased(kNose, Qt::LeftButton);
        FrmTK* tk = browser(*w);
        QVERIFY(tk && tk->isVisible());
        QCOMPARE(tk->browser().category(), Category::Nose);
        QCOMPARE(tk->findChild<QPushButton*>("Cmdfuwei")->text(), QString("鼻子复位"));
        QVERIFY(w->categoryHighlight(5)->isVisible());
        QCOMPARE(w->studio().history().position(), 0);

        w->categoryReleased(kNose, Qt::LeftButton);
        QCOMPARE(browser(*w), tk); // not reopened
        QCOMPARE(w->studio().history().position(), 1);
        QCOMPARE(w->studio().portrait().filters.biziFilter1, std::string("c"));
        // The re-draw honours the letter the browser set: a "c" nose.
        QCOMPARE(w->studio().portrait().slots.biziname.rfind(w->app().file("bizi", "c"), 0),
                 std::size_t(0));

        // "关闭" forgets the current category: the next click opens the browser again.
        QTest::mouseClick(tk->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        // Polled, and either a destroyed or a hidden browser counts, because the window may go
        // away only after the click has been processed.
        QTRY_VERIFY(!browser(*w) || !browser(*w)->isVisible());
        w->categoryReleased(kNose, Qt::LeftButton);
        // Still 1: with the category forgotten, this click opens the browser instead of redrawing.
        QCOMPARE(w->studio().history().position(), 1);
        QVERIFY(browser(*w) && browser(*w)->isVisible());
    }

    void pickingFromTheBrowserChangesTheCanvas() {
        test::TempDir dir;
        auto w = makeWindow(dir);
        w->categoryReleased(kNose, Qt::LeftButton);
        // copy() takes a deep copy, so the comparison at the end still sees the old pixels after
        // the view redraws.
        const QImage before = w->canvasView()->image().copy();
        // Picking picture 2 in the browser puts c10.mmp in the nose slot and sets Label1 to 1.
        browser(*w)->ImgTK_MouseUp(2, false);
        QCOMPARE(w->studio().portrait().slots.biziname, w->app().file("bizi", "c10.mmp"));
        QVERIFY(w->canvasView()->image() != before);
        QCOMPARE(w->findChild<QLabel*>("Label1")->text(), QString("1"));
    }

    // A right click fills the slot with a default, takes a snapshot and checks that category's
    // keep box. The first one, on the nose, makes the nose current and highlights it, while the
    // later one on the beard changes neither.
    void rightClickDefaultsKeepFlagsAndHighlight() {
        test::TempDir dir;
        auto w = makeWindow(dir);
        w->categoryReleased(kNose, Qt::RightButton);
        QCOMPARE(w->studio().portrait().slots.biziname, w->app().file("bizi", "000.mmp"));
        QCOMPARE(w->studio().history().position(), 1);
        QVERIFY(w->keepBox(4)->isChecked());
        QVERIFY(w->categoryHighlight(5)->isVisible());
        QCOMPARE(w->studio().portrait().current, Category::Nose);
        QVERIFY(!browser(*w)->isVisible()); // set up hidden, not opened

        w->categoryReleased(kBeard, Qt::RightButton);
        QVERIFY(w->keepBox(5)->isChecked());
        QCOMPARE(w->studio().portrait().current, Category::Nose);
        QVERIFY(!w->categoryHighlight(6)->isVisible());

        w->categoryReleased(kHat, Qt::RightButton);
        // The hat's default is the empty image, not a 000 file.
        QCOMPARE(w->studio().portrait().slots.maoziname, w->app().emptyImage());
        // Each of the three right clicks took one snapshot.
        QCOMPARE(w->studio().history().position(), 3);
        for (int i : {0, 1, 2, 3, 6})
            QVERIFY(!w->keepBox(i)->isChecked());
    }

    // The sliders act on the category last opened by a left click, not on the current one, and a
    // category's values come back to the sliders when it is opened again.
    void slidersAdjustTheCategoryLastBrowsed() {
        test::TempDir dir;
        auto w = makeWindow(dir);
        w->categoryReleased(kNose, Qt::LeftButton);
        release(*w, 1, 5);
        QCOMPARE(int(w->studio().portrait().slots.biziWidth), 5);
        release(*w, 4, 3);
        // The nose's vertical slider is stored inverted: a value of 3 becomes bizitop -3.
        QCOMPARE(int(w->studio().portrait().slots.bizitop), -3);
        QCOMPARE(w->studio().history().position(), 0); // releases take no snapshot
        // A right click on the mouth makes it current, but the sliders still move the nose.
        w->categoryReleased(kMouth, Qt::RightButton);
        release(*w, 1, 7);
        QCOMPARE(int(w->studio().portrait().slots.biziWidth), 7);
        // The mouth's width stays at 0.
        QCOMPARE(int(w->studio().portrait().slots.zuixingWidth), 0);
        // Back on the nose the vertical slider stands at -3.
        w->categoryReleased(kNose, Qt::LeftButton);
        QCOMPARE(slider(*w, 4)->Value(), -3);
        QCOMPARE(slider(*w, 1)->Value(), 7);
    }

    // A real press and release on the rail run through the widget's own mouse handling and end in
    // the same adjustment as release, again with no snapshot.
    void draggingTheRealSliderAdjustsOnRelease() {
        test::TempDir dir;
        auto w = makeWindow(dir);
        w->categoryReleased(kNose, Qt::LeftButton);
        ruxSlider* s = slider(*w, 1);
        // Press on the rail's far right end, then release there: the value jumps to the end.
        const QPoint end(s->width() - 2, s->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, end, s->mapToGlobal(end), Qt::LeftButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(s, &press);
        // The release reports NoButton as the held buttons, since no button is down once it ends.
        QMouseEvent up(QEvent::MouseButtonRelease, end, s->mapToGlobal(end), Qt::LeftButton,
                       Qt::NoButton, {});
        QApplication::sendEvent(s, &up);
        QVERIFY(s->Value() > 0);
        QCOMPARE(int(w->studio().portrait().slots.biziWidth), s->Value());
        QCOMPARE(w->studio().history().position(), 0);
    }

    // Clothing values snap into the range -10 to 10, on the slider and in the field alike. A hat
    // width is stored doubled, so it can exceed what the slider shows.
    void clothingSnapsAndWideValuesStandAtTheEnds() {
        test::TempDir dir;
        auto w = makeWindow(dir);
        w->categoryReleased(kClothing, Qt::LeftButton);
        release(*w, 1, -12);
        QCOMPARE(slider(*w, 1)->Value(), -10);
        QCOMPARE(int(w->studio().portrait().slots.fuzhuangWidth), -10);
        release(*w, 4, 13);
        QCOMPARE(slider(*w, 4)->Value(), 10);
        QCOMPARE(int(w->studio().portrait().slots.fuzhuangtop), 10);

        w->categoryReleased(kHat, Qt::LeftButton);
        release(*w, 1, 9);
        // The hat doubles the slider value: 9 is stored as 18.
        QCOMPARE(int(w->studio().portrait().slots.maoziWidth), 18);
        w->categoryReleased(kClothing, Qt::LeftButton);
        // Opening clothing and then the hat again reloads the sliders from the hat's fields.
        w->categoryReleased(kHat, Qt::LeftButton);
        // 18 cannot be shown: the slider stands at 15, the field keeps 18, the browser opened.
        QCOMPARE(slider(*w, 1)->Value(), 15);
        QCOMPARE(int(w->studio().portrait().slots.maoziWidth), 18);
        QCOMPARE(browser(*w)->browser().category(), Category::Hat);
    }

    // The conditions window opens from a click on LabSM and also from the start dialog's Command1,
    // and an option chosen there checks keep box 5.
    void conditionsWindowFromLabelAndStartDialog() {
        test::TempDir dir;
        auto w = makeWindow(dir);
        w->LabSM_MouseUp();
        QVERIFY(qobject_cast<ui::FrmTZSD*>(w->toolWindow("FrmTZSD")));
        // Unloaded first, so the later check sees the window the start dialog brings up rather
        // than the one from the label.
        w->unloadToolWindow("FrmTZSD");
        w->showStartDialog();
        QVERIFY(w->startDialog());
        w->startDialog()->Command1_Click();
        // QTRY_VERIFY waits in case the window appears only after queued events have run.
        QTRY_VERIFY(w->toolWindow("FrmTZSD") && w->toolWindow("FrmTZSD")->isVisible());
        // An option there reaches the main window's keep boxes.
        auto* none = w->toolWindow("FrmTZSD")->findChild<QWidget*>("Opthuzi1(1)");
        // The option handler is called directly; the Opthuzi1(1) widget is only required to exist.
        qobject_cast<ui::FrmTZSD*>(w->toolWindow("FrmTZSD"))
            ->option_Click(ConditionGroup::Opthuzi1, 1);
        QVERIFY(none);
        QVERIFY(w->keepBox(5)->isChecked());
    }

    // Saves a grab of the window with the nose browser open under the system temp folder, and
    // fails only if the file cannot be written.
    void screenshot() {
        test::TempDir dir;
        auto w = makeWindow(dir);
        w->categoryReleased(kNose, Qt::LeftButton);
        const QString shots = QDir::tempPath() + "/kesmori-browser-shots";
        QDir().mkpath(shots);
        QVERIFY(w->grab().save(shots + "/main-with-nose.png"));
    }
};

QTEST_MAIN(FrmzjmCategoryTest)
#include "frmzjm_category_uitest.moc"
