/*
 * Drives the FrmTK feature browser through Qt events against a Studio built on a generated window
 * library, with a FakeHost recording into HostLog what the window reports. Each test opens the
 * window on one category. It then checks page labels, paging buttons, the thumbnail grid,
 * tab-strip filters, reset buttons and closing. It also checks what picks do to portrait slots,
 * the history position and the canvas. init builds a fresh library, studio and log before every
 * test, and cleanup deletes every top-level widget before the studio and folder they use.
 */
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app/window_fixture.h"
#include "compose/browser_window_host.h"
#include "compose/feature_image.h"
#include "compose/frm_tk.h"

using namespace km;
using km::ui::FrmTK;
using km::ui::TabStrip;

namespace {

using test::FakeHost;
using test::HostLog;

// Looks for a child of type T with that object name anywhere below w. A missing control aborts the
// run through qFatal instead of returning null, so callers use the result directly.
template <class T> T* child(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// Sends a press and then a release straight to the widget without the event queue. When no point
// is given, the -1 x value picks the widget's centre. The release passes Qt::NoButton as the held
// buttons because none stays down after it.
void click(QWidget* w, QPoint at = {-1, -1}, Qt::MouseButton b = Qt::LeftButton) {
    const QPoint p = at.x() < 0 ? w->rect().center() : at;
    QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), b, b, {});
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), b, Qt::NoButton, {});
    QApplication::sendEvent(w, &release);
}

// A move with no button held, which is how the tests trigger hover framing and tab-strip
// re-filtering.
void hover(QWidget* w, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(w, &move);
}

// Screenshot folder under the system temp path; mkpath also succeeds when the folder already
// exists.
QString shotFolder() {
    const QString dir = QDir::tempPath() + "/kesmori-browser-shots";
    QDir().mkpath(dir);
    return dir;
}

} // namespace

class FrmTKTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDir> dir_;
    std::unique_ptr<Studio> studio_;
    HostLog log_;

    // WA_DeleteOnClose makes closing destroy the window, so the returned pointer dangles after a
    // close. openOn and setUpFor both get the category after show, in that order.
    FrmTK* open(Category c) {
        auto* w = new FrmTK(*studio_, std::make_unique<FakeHost>(log_));
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        w->openOn(c);
        w->setUpFor(c);
        return w;
    }
    QLabel* label(FrmTK* w, const char* name) { return child<QLabel>(w, name); }
    QPushButton* button(FrmTK* w, const char* name) { return child<QPushButton>(w, name); }
    // ImgTK(i) names the normal grid and ImgTK1(i) the wide grid, which the eyes category shows.
    QWidget* thumb(FrmTK* w, int i, bool wide = false) {
        return child<QWidget>(w, QString(wide ? "ImgTK1(%1)" : "ImgTK(%1)").arg(i));
    }
    // Full library path as the studio's app folder resolves it, in the same form the portrait
    // slots hold.
    std::string lib(const char* folder, const char* name) {
        return studio_->app().file(folder, name);
    }

  private Q_SLOTS:
    void init() {
        dir_ = std::make_unique<test::TempDir>();
        test::makeWindowLibrary(dir_->path());
        studio_ =
            std::make_unique<Studio>(AppFolder(dir_->path()), std::make_unique<SeededRandom>(7));
        // Every test starts from the portrait this builds, and the tests expect history position 0
        // after it and after opening a window.
        QVERIFY(studio_->CHUSHI_MOBAN().ok());
        // Cleared so that counts from the previous test do not carry over.
        log_ = HostLog{};
    }
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets())
            delete w;
        studio_.reset();
        dir_.reset();
    }

    void opensWithCountsAndFirstPage() {
        FrmTK* w = open(Category::Nose); // c01 .. c12
        QCOMPARE(int(studio_->portrait().tkCategory), 5);
        // Twelve nose matches give a count of three pages.
        QCOMPARE(label(w, "Label3")->text(), QString("共3页"));
        QCOMPARE(label(w, "Label4")->text(), QString("第1页"));
        // Command2 goes back a page and is disabled on page 1, while Command3 goes forward.
        QVERIFY(!button(w, "Command2")->isEnabled());
        QVERIFY(button(w, "Command3")->isEnabled());
        QVERIFY(thumb(w, 0)->isVisible());
        QVERIFY(!thumb(w, 0, true)->isVisible());
        QCOMPARE(w->tabStrip()->count(), 10);
        QCOMPARE(w->tabStrip()->tabText(3), QString("朝天鼻"));
        // The first thumbnail is the greatest name, c12, drawn at the nose's rectangle.
        const Result<Raster> c12 = loadFeatureImage(lib("bizi", "c12.mmp"));
        QVERIFY(c12.ok());
        const QImage first = w->thumbnail(0, false);
        // The thumbnail's centre shows the image's top-left pixel, and (5, 50), outside the nose's
        // rectangle, stays white.
        QCOMPARE(first.size(), QSize(100, 100));
        QCOMPARE(first.pixel(50, 50), QRgb(c12->at(0, 0)));
        QCOMPARE(first.pixel(5, 50), qRgb(255, 255, 255));
        QCOMPARE(child<QPushButton>(w, "Cmdfuwei")->text(), QString("鼻子复位"));
    }

    void pagesThroughAndEndsOnTheLastPage() {
        FrmTK* w = open(Category::Nose);
        click(button(w, "Command3"));
        QCOMPARE(label(w, "Label4")->text(), QString("第2页"));
        QVERIFY(button(w, "Command2")->isEnabled());
        click(button(w, "Command3"));
        QCOMPARE(label(w, "Label4")->text(), QString("第3页"));
        // Twelve matches: the third page is empty and "下一页" is disabled.
        QVERIFY(!button(w, "Command3")->isEnabled());
        // An empty page slot has a null thumbnail image.
        QVERIFY(w->thumbnail(0, false).isNull());
        click(button(w, "Command2"));
        click(button(w, "Command2"));
        QCOMPARE(label(w, "Label4")->text(), QString("第1页"));
        QVERIFY(!button(w, "Command2")->isEnabled());
    }

    void pickingRecomposesAndSnapshots() {
        FrmTK* w = open(Category::Nose);
        const int before = studio_->history().position();
        click(thumb(w, 1)); // c11
        QCOMPARE(studio_->portrait().slots.biziname, lib("bizi", "c11.mmp"));
        // One pick adds exactly one history snapshot and reports one change to the host.
        QCOMPARE(studio_->history().position(), before + 1);
        QCOMPARE(log_.changed, 1);
        // The nose lands at (150, 193) on the canvas; (160, 230) lies below the glasses.
        const Result<Raster> c11 = loadFeatureImage(lib("bizi", "c11.mmp"));
        QCOMPARE(studio_->canvas().Pichuaban.persistent.at(160, 230), c11->at(0, 0));
        // An empty slot of the last page picks nothing.
        click(button(w, "Command3"));
        click(button(w, "Command3"));
        click(thumb(w, 0));
        QCOMPARE(studio_->history().position(), before + 1);
        QCOMPARE(studio_->portrait().slots.biziname, lib("bizi", "c11.mmp"));
    }

    void pressSinksAThumbnailAndHoverFramesIt() {
        FrmTK* w = open(Category::Nose);
        QWidget* t = thumb(w, 3);
        hover(t, {10, 10});
        QFrame* shape = child<QFrame>(w, "Shape1");
        QVERIFY(shape->isVisible());
        // Hovering shows the Shape1 frame at the thumbnail's own position.
        QCOMPARE(shape->pos(), t->pos());
        const QPoint c = t->rect().center();
        // Press only: the grab happens while the button is still down.
        QMouseEvent press(QEvent::MouseButtonPress, c, t->mapToGlobal(c), Qt::LeftButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(t, &press);
        const QImage sunk = t->grab().toImage();
        // Releasing at (-5, -5), outside the thumbnail, drops the bevel and picks nothing.
        QMouseEvent outside(QEvent::MouseButtonRelease, QPoint(-5, -5),
                            t->mapToGlobal(QPoint(-5, -5)), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(t, &outside);
        const QImage flat = t->grab().toImage();
        QVERIFY(sunk != flat);                      // the bevel is drawn only while pressed
        QCOMPARE(studio_->history().position(), 0); // released outside: no pick
    }

    void eyesFollowTheSideOptions() {
        FrmTK* w = open(Category::Eyes);
        QVERIFY(child<QWidget>(w, "Frayj")->isVisible());
        QVERIFY(!child<QWidget>(w, "Framm")->isVisible());
        QVERIFY(thumb(w, 0, true)->isVisible());
        // The right eye's file is kept so the test can show that a left-only pick changes just
        // yjzname.
        const std::string right = studio_->portrait().slots.yjyname;
        click(child<QRadioButton>(w, "Option2")); // "左眼"
        QVERIFY(!studio_->portrait().yjBoth);
        QVERIFY(studio_->portrait().yjLeft);
        // With the left eye chosen, the first wide thumbnail is ce15 and fills yjzname only.
        click(thumb(w, 0, true));
        QCOMPARE(studio_->portrait().slots.yjzname, lib("yanjin", "ce15.mmp"));
        QCOMPARE(studio_->portrait().slots.yjyname, right);
        // A nonzero adjustment is set directly so the switch back to both eyes can be seen to zero
        // it.
        studio_->portrait().slots.yjtopy = 4;
        click(child<QRadioButton>(w, "Option1")); // "双眼" zeroes the adjustments
        QVERIFY(studio_->portrait().yjBoth);
        QCOMPARE(int(studio_->portrait().slots.yjtopy), 0);
        // With both eyes chosen, the second wide thumbnail, ce14, fills both eye slots.
        click(thumb(w, 1, true));
        QCOMPARE(studio_->portrait().slots.yjzname, lib("yanjin", "ce14.mmp"));
        QCOMPARE(studio_->portrait().slots.yjyname, lib("yanjin", "ce14.mmp"));
    }

    void tabStripRefiltersToPageOne() {
        FrmTK* w = open(Category::Nose);
        click(button(w, "Command3"));
        TabStrip* strip = w->tabStrip();
        click(strip, strip->tabRect(1).center()); // "扁鼻子": no such noses
        QCOMPARE(studio_->portrait().filters.biziFilter1, std::string("b"));
        // A filter with no matches still reports one page, and the click started from page 2, so
        // it also resets to page 1.
        QCOMPARE(label(w, "Label3")->text(), QString("共1页"));
        QCOMPARE(label(w, "Label4")->text(), QString("第1页"));
        QVERIFY(!button(w, "Command3")->isEnabled());
        QVERIFY(w->thumbnail(0, false).isNull());
        click(strip, strip->tabRect(0).center());
        QCOMPARE(label(w, "Label3")->text(), QString("共3页"));
        // A pointer movement alone re-filters too (after paging away).
        click(button(w, "Command3"));
        hover(strip, strip->tabRect(0).center());
        QCOMPARE(label(w, "Label4")->text(), QString("第1页"));
    }

    void resetButtonsZeroSlidersAndFieldsWithoutSnapshot() {
        FrmTK* w = open(Category::Face);
        // Slots are set directly, bypassing the window, so only the reset buttons change them.
        Slots& s = studio_->portrait().slots;
        s.lianxingWidth = 10;
        s.faxingWidth = 10;
        s.faxingleft = 3;
        s.biziWidth = 5;
        // On the face category Cmdfuwei zeroes the face and hair widths only, leaves faxingleft
        // and biziWidth, and sends one all-zero slider update.
        click(button(w, "Cmdfuwei"));
        QCOMPARE(int(s.lianxingWidth), 0);
        QCOMPARE(int(s.faxingWidth), 0);
        QCOMPARE(int(s.faxingleft), 3);
        QCOMPARE(int(s.biziWidth), 5);
        QCOMPARE(log_.sliders.size(), std::size_t(1));
        QVERIFY(log_.sliders[0] == (SliderValues{0, 0, 0, 0}));
        // Cmdwuguanfuwei resets the remaining fields. Neither reset adds a snapshot, but each
        // reports a change.
        click(button(w, "Cmdwuguanfuwei"));
        QCOMPARE(int(s.faxingleft), 0);
        QCOMPARE(int(s.biziWidth), 0);
        QCOMPARE(studio_->history().position(), 0);
        QCOMPARE(log_.changed, 2);
    }

    void closeClearsTheCategoryDoubleClickDoesNot() {
        // QPointer becomes null once the window deletes itself after closing.
        QPointer<FrmTK> w = open(Category::Hat);
        click(button(w, "Command1"));
        // Deletion on close is deferred to the event loop, which QTRY_VERIFY keeps spinning until
        // the pointer clears.
        QTRY_VERIFY(w.isNull());
        // Closing through Command1 tells the host to clear the category once.
        QCOMPARE(log_.cleared, 1);
        w = open(Category::Hat);
        // A double click at (5, 395) also closes the window, but the cleared count must stay at 1.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPoint(5, 395), w->mapToGlobal(QPoint(5, 395)),
                        Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(w, &dbl);
        QTRY_VERIFY(w.isNull());
        QCOMPARE(log_.cleared, 1);
    }

    void unreadableThumbnailIsReportedAndLeftWhite() {
        test::writeFileBytes(lib("bizi", "c99.mmp"), "broken");
        FrmTK* w = open(Category::Nose);
        // c99 is the greatest nose name, so the broken file is entry 0.
        QCOMPARE(w->browser().entryAt(0), lib("bizi", "c99.mmp"));
        QCOMPARE(w->thumbnail(0, false).pixel(50, 50), qRgb(255, 255, 255));
        // The read failure is reported as one message, and the thumbnail centre stays white.
        QCOMPARE(log_.messages.size(), std::size_t(1));
    }

    void screenshots() {
        // With KM_APP_FOLDER naming a generated library, the pictures show its images.
        const QString library = qEnvironmentVariable("KM_APP_FOLDER");
        // The outside library is used only when it has a bizi folder; otherwise the generated test
        // library stays.
        if (QDir(library + "/bizi").exists())
            studio_ = std::make_unique<Studio>(AppFolder(library.toStdString()),
                                               std::make_unique<SeededRandom>(7));
        for (Category c :
             {Category::Hair, Category::Face, Category::Eyebrows, Category::Eyes, Category::Nose,
              Category::Beard, Category::Mouth, Category::Glasses, Category::Clothing}) {
            FrmTK* w = open(c);
            // Each file name carries the category's numeric value.
            const QString path = QString("%1/frmtk-%2.png").arg(shotFolder()).arg(int(c));
            QVERIFY(w->grab().save(path));
            // Closing deletes the window before the next one opens.
            w->close();
        }
    }
};

QTEST_MAIN(FrmTKTest)
#include "frm_tk_uitest.moc"
