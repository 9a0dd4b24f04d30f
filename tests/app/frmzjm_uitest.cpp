// The main window: history buttons, random faces, the automatic mode, the interval menu, the
// sketch toggle, the main-menu pages, the hover reset, tray and help.
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include <filesystem>

#include "app/artwork.h"
#include "app/canvas_view.h"
#include "app/frmzjm.h"
#include "app/help_window.h"
#include "app/window_fixture.h"

using namespace km;
using namespace km::test;
using km::ui::Frmzjm;
using km::ui::ImageControl;
namespace fs = std::filesystem;

namespace {

// A deep copy of the image the canvas view currently shows, which tests compare pixel for pixel.
QImage canvas(Frmzjm& w) {
    return w.canvasView()->image().copy();
}

// Finds a child widget by object name. When none matches it logs the name and returns null.
QWidget* named(QWidget& w, const QString& name) {
    QWidget* c = w.findChild<QWidget*>(name);
    if (!c)
        qWarning("no control %s", qPrintable(name));
    return c;
}

// The redo command's base as drawn when it cannot be used.
QImage inactiveRedo() {
    // The redo button's artwork at 80 × 36 with the 恢复 caption and the redo glyph, drawn in the
    // inactive look. Tests compare the Imghuifu picture against it.
    return ui::art::button(QSize(80, 36), QStringLiteral("恢复"), ui::art::Glyph::Redo,
                           ui::art::Look::Inactive)
        .toImage();
}

// A tool window stand-in, so commands that open one can be watched.
Frmzjm::ToolFactory plainWindow() {
    // A factory that yields a bare QWidget, so a command that opens a tool window creates
    // something whose existence and visibility can be checked.
    return [](Frmzjm&) { return new QWidget; };
}

} // namespace

class FrmzjmTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void controlsCarryTheirNames_data();
    void controlsCarryTheirNames();
    void firstShowLoadsTemplateButCanvasStaysWhite();
    void randomFaceTakesASnapshot();
    void undoAfterFirstChangeRestoresNothing();
    void undoRedoWalkOverThreeSnapshots();
    void newChangeAfterUndoCutsOffRedo();
    void keyboardUndoRedo();
    void releaseReachingNoWidgetStillRunsCommand();
    void automaticModeTicksAndStops();
    void intervalMenu_data();
    void intervalMenu();
    void intervalMenuKeepsRunningModeRunning();
    void blinkingIndicator();
    void hoverResetHidesHighlightsButCurrentCategory();
    void panelHoverResetHidesOnlyItsItems();
    void sketchToggle();
    void recomposeTakesNoSnapshot();
    void pagesSwitchPanelsAndWindows();
    void inactiveCommandNeverLightsUp();
    void keepBoxesToggleKeepFlags();
    void categoryButtonHighlightsAndRedraws();
    void minimiseWithoutTray();
    void minimiseToTrayAndRestore();
    void helpOpensFileOrSaysItIsMissing();
    void quickSlotSavesAndLoads();
};

// One row per control name. Indexed controls appear as name(i), and several arrays are sampled at
// their first and last index, such as wuguan(0) and wuguan(11), or bchx(1) and bchx(10).
void FrmzjmTest::controlsCarryTheirNames_data() {
    QTest::addColumn<QString>("name");
    for (const char* n :
         {"Pichuaban",  "Pichuaban1",  "Picbeijing",  "wuguan(0)",   "wuguan(11)", "ImgFx",
          "Imglx",      "Imgmm",       "Imgyj",       "Imgbz",       "Imghz",      "Imgzx",
          "Imgmz",      "Imgyanjing",  "Imgeh",       "Imgxl",       "Imgfz",      "Check1(0)",
          "Check1(6)",  "ruxSlider1",  "ruxSlider2",  "ruxSlider3",  "ruxSlider4", "zjmcd1(0)",
          "zjmcd11(4)", "Imgcd12(3)",  "Imgcd(5)",    "Imgcd01(5)",  "PicCD2",     "Imgcd2(4)",
          "Imgcd21(4)", "Piccd3",      "Imgcd3(5)",   "Imgcd31(5)",  "Piccd4",     "Imgcd4(5)",
          "Imgcd41(4)", "Imgcd441",    "bchx(1)",     "bchx(10)",    "bchxdt(1)",  "bchxdt(10)",
          "Imgshijian", "Imgshijian1", "Imgchexiao",  "Imgchexiao1", "Imghuifu",   "Imghuifu1",
          "Imgmin",     "Imgmin1",     "Imgtuichu",   "Imgtuichu1",  "Imgbangzhu", "Imgbangzhu1",
          "zdhx",       "zdhx1",       "zdhx2",       "zdhx3",       "sdhx",       "sdhx1",
          "Image1",     "Imgsumiao",   "Imgzhaopian", "LabSM",       "Label1",     "Label2",
          "Fragjbz",    "Label3(0)",   "Label3(2)",   "Label3(3)"})
        QTest::newRow(n) << QString::fromLatin1(n);
}

// Each row builds a fresh main window and checks only that a child with that object name exists.
void FrmzjmTest::controlsCarryTheirNames() {
    QFETCH(QString, name);
    TempDir dir;
    auto w = makeMainWindow(dir);
    QVERIFY(w->findChild<QWidget*>(name) != nullptr);
}

// On the first show the template is already loaded, since biziname ends in bizi/c01.mmp, yet the
// 380 × 480 canvas is still white. History is at 0, the counter reads 0, and neither undo nor redo
// can be used.
void FrmzjmTest::firstShowLoadsTemplateButCanvasStaysWhite() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    QVERIFY(w->studio().portrait().slots.biziname.ends_with("/bizi/c01.mmp"));
    const QImage img = canvas(*w);
    QCOMPARE(img.size(), QSize(380, 480));
    QCOMPARE(img.pixel(190, 240), qRgb(255, 255, 255));
    QCOMPARE(img.pixel(10, 10), qRgb(255, 255, 255));
    QCOMPARE(w->studio().history().position(), 0);
    QCOMPARE(qobject_cast<QLabel*>(named(*w, "Label1"))->text(), QStringLiteral("0"));
    QVERIFY(!named(*w, "Imgchexiao1")->isEnabled());
    QVERIFY(!named(*w, "Imghuifu1")->isEnabled());
}

// A random face writes snapshot file temp/huifu1.ini, moves the history to 1 and enables undo
// only. The canvas is neither an all-zero image nor white at its centre.
void FrmzjmTest::randomFaceTakesASnapshot() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    clickCommand(*w, "sdhx1");
    QVERIFY(named(*w, "sdhx1")->isVisible()); // shown again on release
    QVERIFY(std::filesystem::exists(dir.path() + "/temp/huifu1.ini"));
    QCOMPARE(w->studio().history().position(), 1);
    QCOMPARE(qobject_cast<QLabel*>(named(*w, "Label1"))->text(), QStringLiteral("1"));
    QVERIFY(named(*w, "Imgchexiao1")->isEnabled());
    QVERIFY(!named(*w, "Imghuifu1")->isEnabled());
    QVERIFY(canvas(*w) != QImage(380, 480, QImage::Format_ARGB32_Premultiplied));
    QVERIFY(canvas(*w).pixel(190, 240) != qRgb(255, 255, 255));
}

// Undo from the single snapshot moves the position to 0 but restores nothing: the canvas keeps the
// face and the counter still reads 1. Redo then returns to position 1 with the same picture.
void FrmzjmTest::undoAfterFirstChangeRestoresNothing() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    clickCommand(*w, "sdhx1");
    const QImage after1 = canvas(*w);
    clickCommand(*w, "Imgchexiao1");
    QCOMPARE(w->studio().history().position(), 0);
    QVERIFY(!named(*w, "Imgchexiao1")->isEnabled());
    QVERIFY(named(*w, "Imghuifu1")->isEnabled());
    QCOMPARE(qobject_cast<QLabel*>(named(*w, "Label1"))->text(), QStringLiteral("1"));
    QCOMPARE(canvas(*w), after1);
    clickCommand(*w, "Imghuifu1");
    QCOMPARE(w->studio().history().position(), 1);
    QCOMPARE(qobject_cast<QLabel*>(named(*w, "Label1"))->text(), QStringLiteral("1"));
    QCOMPARE(canvas(*w), after1);
}

void FrmzjmTest::undoRedoWalkOverThreeSnapshots() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    std::vector<QImage> shots;
    for (int i = 0; i < 3; ++i) {
        clickCommand(*w, "sdhx1");
        shots.push_back(canvas(*w));
    }
    // Random faces can repeat, so this only requires that at least one neighbouring pair differs
    // for the walk to be visible.
    QVERIFY(shots[0] != shots[1] || shots[1] != shots[2]);
    auto label = [&] { return qobject_cast<QLabel*>(named(*w, "Label1"))->text(); };

    clickCommand(*w, "Imgchexiao1");
    QCOMPARE(label(), QStringLiteral("2"));
    QCOMPARE(canvas(*w), shots[1]);
    QVERIFY(named(*w, "Imgchexiao1")->isEnabled());
    clickCommand(*w, "Imgchexiao1");
    QCOMPARE(label(), QStringLiteral("1"));
    QCOMPARE(canvas(*w), shots[0]);
    QVERIFY(!named(*w, "Imgchexiao1")->isEnabled());

    clickCommand(*w, "Imghuifu1");
    QCOMPARE(label(), QStringLiteral("2"));
    QCOMPARE(canvas(*w), shots[1]);
    clickCommand(*w, "Imghuifu1");
    QCOMPARE(label(), QStringLiteral("3"));
    QCOMPARE(canvas(*w), shots[2]);
    // At the top there is nothing to redo: the command is unusable and drawn so.
    QVERIFY(!named(*w, "Imghuifu1")->isEnabled());
    QCOMPARE(qobject_cast<ImageControl*>(named(*w, "Imghuifu"))->picture().toImage(),
             inactiveRedo());
}

// Five faces and three undos leave position 2. A new face becomes snapshot 3 and top becomes 3, so
// snapshots 4 and 5 can no longer be redone.
void FrmzjmTest::newChangeAfterUndoCutsOffRedo() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    for (int i = 0; i < 5; ++i)
        clickCommand(*w, "sdhx1");
    clickCommand(*w, "Imgchexiao1");
    clickCommand(*w, "Imgchexiao1");
    clickCommand(*w, "Imgchexiao1");
    QCOMPARE(w->studio().history().position(), 2);
    clickCommand(*w, "sdhx1");
    const QImage newest = canvas(*w);
    QCOMPARE(w->studio().history().position(), 3);
    QCOMPARE(w->studio().history().top(), 3);
    // The old snapshots 4 and 5 are out of reach: redo is unusable and drawn so.
    QVERIFY(!named(*w, "Imghuifu1")->isEnabled());
    QCOMPARE(qobject_cast<ImageControl*>(named(*w, "Imghuifu"))->picture().toImage(),
             inactiveRedo());
    QCOMPARE(canvas(*w), newest);
}

// The window must be active for the key clicks to reach its shortcuts. With two faces taken,
// Ctrl+Z moves from 2 to 1 and Ctrl+Y moves back to 2.
void FrmzjmTest::keyboardUndoRedo() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // Nothing to undo yet: the keys do nothing.
    QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->studio().history().position(), 0);
    clickCommand(*w, "sdhx1");
    clickCommand(*w, "sdhx1");
    QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->studio().history().position(), 1);
    QTest::keyClick(w.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(w->studio().history().position(), 2);
    QCOMPARE(qobject_cast<QLabel*>(named(*w, "Label1"))->text(), QStringLiteral("2"));
}

// The press lands on the shown highlight, but the release is sent to the window handle at the
// base's centre. The command must still run once, and the highlight stays shown.
void FrmzjmTest::releaseReachingNoWidgetStillRunsCommand() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    ui::PictureCommand* c = w->command("sdhx1");
    hoverOver(c->base());
    QTest::mousePress(c->highlight(), Qt::LeftButton);
    // The desktop delivers the release to the window, where no widget lies under it any more.
    const QPoint at = c->base()->mapTo(w.get(), c->base()->rect().center());
    QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(w->studio().history().position(), 1);
    QVERIFY(c->highlight()->isVisible());
}

// shijian_Click(0) sets the 500 ms interval. zdhx1 starts both timers and shows zdhx2. The wait
// allows up to 5 s for two automatic snapshots, the second written as temp/huifu2.ini.
void FrmzjmTest::automaticModeTicksAndStops() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    w->shijian_Click(0); // 0.5 s
    clickCommand(*w, "zdhx1");
    QVERIFY(named(*w, "zdhx2")->isVisible());
    QVERIFY(w->timer1()->isActive());
    QVERIFY(w->timer2()->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(w->studio().history().top() >= 2, 5000);
    QVERIFY(std::filesystem::exists(dir.path() + "/temp/huifu2.ini"));

    // Stop: press on the lit lamp, release.
    ImageControl* lamp = w->findChild<ImageControl*>("zdhx3");
    hoverOver(named(*w, "zdhx2"));
    QVERIFY(lamp->isVisible());
    QTest::mousePress(lamp, Qt::LeftButton);
    QVERIFY(!lamp->isVisible());
    QTest::mouseRelease(lamp, Qt::LeftButton);
    QVERIFY(!w->timer1()->isActive());
    QVERIFY(!w->timer2()->isActive());
    QVERIFY(!named(*w, "zdhx2")->isVisible());
    const int top = w->studio().history().top();
    // 1200 ms spans more than two 500 ms intervals, so an unchanged top shows no tick survived the
    // stop.
    QTest::qWait(1200);
    QCOMPARE(w->studio().history().top(), top);
}

// Menu index i maps to an interval: index 0 is 500 ms and every other index is i × 1000 ms, so
// index 3 gives 3000.
void FrmzjmTest::intervalMenu_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("ms");
    QTest::newRow("0.5秒") << 0 << 500;
    QTest::newRow("1秒") << 1 << 1000;
    QTest::newRow("2秒") << 2 << 2000;
    QTest::newRow("3秒") << 3 << 3000;
    QTest::newRow("4秒") << 4 << 4000;
    QTest::newRow("5秒") << 5 << 5000;
}

// By default entry 1 is checked and timer1 runs at 1000 ms. Imgshijian1 pops the menu, and QTRY
// waits until it is shown. Triggering an entry makes it the only checked one and sets the interval
// without starting the timer.
void FrmzjmTest::intervalMenu() {
    QFETCH(int, index);
    QFETCH(int, ms);
    TempDir dir;
    auto w = makeMainWindow(dir);
    QMenu* menu = w->intervalMenu();
    QCOMPARE(menu->title(), QStringLiteral("时间设定"));
    QCOMPARE(menu->actions().size(), 6);
    QVERIFY(menu->actions().at(1)->isChecked());
    QCOMPARE(w->timer1()->interval(), 1000);
    clickCommand(*w, "Imgshijian1");
    QTRY_VERIFY(menu->isVisible());
    menu->actions().at(index)->trigger();
    menu->hide();
    for (int i = 0; i < 6; ++i)
        QCOMPARE(menu->actions().at(i)->isChecked(), i == index);
    QCOMPARE(w->timer1()->interval(), ms);
    QVERIFY(!w->timer1()->isActive()); // choosing neither starts nor stops
}

// Actions are named shijian(i). Changing the interval while automatic mode runs keeps timer1
// active at the new 5000 ms.
void FrmzjmTest::intervalMenuKeepsRunningModeRunning() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    w->startAutomatic();
    w->findChild<QAction*>("shijian(5)")->trigger();
    QVERIFY(w->timer1()->isActive());
    QCOMPARE(w->timer1()->interval(), 5000);
    QVERIFY(w->findChild<QAction*>("shijian(5)")->isChecked());
    QVERIFY(!w->findChild<QAction*>("shijian(1)")->isChecked());
}

// Timer2_Timer flips the lamp's visibility on each call, and Timer1_Timer takes one face and one
// snapshot per call, so two ticks from 0 give top 2. Stopping leaves the lamp hidden.
void FrmzjmTest::blinkingIndicator() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    w->startAutomatic();
    QWidget* lamp = named(*w, "zdhx3");
    const bool before = lamp->isVisible();
    w->Timer2_Timer();
    QCOMPARE(lamp->isVisible(), !before);
    w->Timer2_Timer();
    QCOMPARE(lamp->isVisible(), before);
    // Each Timer1 tick is one random face and one snapshot.
    w->Timer1_Timer();
    w->Timer1_Timer();
    QCOMPARE(w->studio().history().top(), 2);
    w->stopAutomatic();
    QVERIFY(!lamp->isVisible());
}

// Nose is made the current category and undo is made usable, so that every entry in lit can show
// its highlight on hover. Hovering bchx(4) shows its large preview bchxdt(4). Label2 gets text,
// LabSM turns white, and Image1 gives way to Imgsumiao.
void FrmzjmTest::hoverResetHidesHighlightsButCurrentCategory() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    w->setToolFactory("FrmTZSD", plainWindow()); // LabSM reacts once its window exists
    w->categoryReleased(4, Qt::LeftButton);      // nose becomes current
    const QStringList lit{"zjmcd11(1)", "Imgshijian1", "Imgmin1",     "Imgtuichu1", "Imgbangzhu1",
                          "zdhx1",      "sdhx1",       "Imgchexiao1", "ImgFx",      "Imgzx"};
    clickCommand(*w, "sdhx1"); // makes undo usable so it can light up
    for (const QString& n : lit) {
        ui::PictureCommand* c = w->command(n);
        hoverOver(c->base());
        QVERIFY2(c->highlight()->isVisible(), qPrintable(n));
    }
    hoverOver(named(*w, "bchx(4)"));
    QVERIFY(named(*w, "bchxdt(4)")->isVisible());
    hoverOver(named(*w, "LabSM"));
    QCOMPARE(named(*w, "LabSM")->property("white").toBool(), true);
    hoverOver(named(*w, "Label2"));
    QVERIFY(!qobject_cast<QLabel*>(named(*w, "Label2"))->text().isEmpty());
    hoverOver(named(*w, "Image1"));
    QVERIFY(!named(*w, "Image1")->isVisible());
    QVERIFY(named(*w, "Imgsumiao")->isVisible());

    // A move over a caption counts as the background too.
    hoverOver(named(*w, "statusLine"));
    for (const QString& n : lit)
        QVERIFY2(!named(*w, n)->isVisible(), qPrintable(n));
    // Imgbz is the nose's highlight, left lit because nose is the current category.
    QVERIFY(named(*w, "Imgbz")->isVisible()); // the current category stays lit
    QVERIFY(!named(*w, "bchxdt(4)")->isVisible());
    QVERIFY(qobject_cast<QLabel*>(named(*w, "Label2"))->text().isEmpty());
    QVERIFY(named(*w, "Image1")->isVisible());
    QVERIFY(named(*w, "Imgzhaopian")->isVisible());
    QVERIFY(!named(*w, "Imgsumiao")->isVisible());
    QCOMPARE(named(*w, "LabSM")->property("white").toBool(), false);
}

// Page 3 is opened through zjmcd11_MouseUp(3). A hover over the Piccd4 panel background at (5, 5)
// hides the panel's own highlight Imgcd441 but leaves the main window's sdhx1 lit.
void FrmzjmTest::panelHoverResetHidesOnlyItsItems() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    w->zjmcd11_MouseUp(3);
    hoverOver(named(*w, "Imgcd4(5)"));
    QVERIFY(named(*w, "Imgcd441")->isVisible());
    hoverOver(named(*w, "sdhx"));
    hoverOver(named(*w, "Piccd4"), QPoint(5, 5));
    QVERIFY(!named(*w, "Imgcd441")->isVisible());
    QVERIFY(named(*w, "sdhx1")->isVisible());
}

// Pressing Imgsumiao hides both mode pictures. Releasing turns sketch mode on and shows Imgsumiao
// again. Every seventh pixel in each direction must be grey, with equal red, green and blue.
void FrmzjmTest::sketchToggle() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    clickCommand(*w, "sdhx1");
    const QImage colour = canvas(*w);
    const int top = w->studio().history().top();
    ImageControl* spot = w->findChild<ImageControl*>("Image1");
    ImageControl* sketch = w->findChild<ImageControl*>("Imgsumiao");
    ImageControl* photo = w->findChild<ImageControl*>("Imgzhaopian");

    hoverOver(spot);
    QVERIFY(!spot->isVisible());
    QVERIFY(sketch->isVisible());
    QTest::mousePress(sketch, Qt::LeftButton);
    QVERIFY(!sketch->isVisible());
    QVERIFY(!photo->isVisible());
    QTest::mouseRelease(sketch, Qt::LeftButton);
    QVERIFY(w->studio().portrait().sketchMode);
    QVERIFY(sketch->isVisible());
    const QImage grey = canvas(*w);
    for (int y = 0; y < grey.height(); y += 7)
        for (int x = 0; x < grey.width(); x += 7) {
            const QRgb p = grey.pixel(x, y);
            QVERIFY(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
        }
    // A random face while sketching is shown as a sketch too.
    clickCommand(*w, "sdhx1");
    const QRgb p = canvas(*w).pixel(190, 240);
    QVERIFY(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));

    // A background hover brings back Image1 and keeps Imgsumiao, which marks sketch mode as on.
    hoverOver(w.get(), backgroundPoint());
    QVERIFY(spot->isVisible());
    QVERIFY(sketch->isVisible());
    hoverOver(spot);
    QVERIFY(photo->isVisible());
    QTest::mousePress(photo, Qt::LeftButton);
    QTest::mouseRelease(photo, Qt::LeftButton);
    QVERIFY(!w->studio().portrait().sketchMode);
    QVERIFY(photo->isVisible());
    QVERIFY(!sketch->isVisible());
    QVERIFY(canvas(*w) != grey);
    clickCommand(*w, "Imgchexiao1");
    QCOMPARE(canvas(*w), colour);
    // Only the second random face added to top. Undo then restores the colour face, so switching
    // between sketch and photo takes no snapshot.
    QCOMPARE(w->studio().history().top(), top + 1); // the toggle itself took no snapshot
}

// Imgcd441 on page 3 redraws the canvas from the loaded template, so the centre is no longer
// white. History top stays 0, and the highlight is not shown again after the release.
void FrmzjmTest::recomposeTakesNoSnapshot() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    w->zjmcd11_MouseUp(3);
    QVERIFY(named(*w, "Piccd4")->isVisible());
    clickCommand(*w, "Imgcd441");
    QVERIFY(!named(*w, "Imgcd441")->isVisible()); // not shown again after this release
    QCOMPARE(w->studio().history().top(), 0);
    QVERIFY(canvas(*w).pixel(190, 240) != qRgb(255, 255, 255));
}

// Each page swaps its panel and tool window. Page 1 opens FrmXiushi and enters decoration mode.
// Page 2 leaves that mode, closes FrmXiushi and opens Frmsebiao as a child of the main window.
// Page 3 replaces Frmsebiao with FrmBIAOQING. Page 0 closes it and shows PicCD.
void FrmzjmTest::pagesSwitchPanelsAndWindows() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    for (const char* n : {"FrmXiushi", "Frmsebiao", "FrmBIAOQING"})
        w->setToolFactory(n, plainWindow());
    clickCommand(*w, "zjmcd11(1)");
    QVERIFY(named(*w, "PicCD2")->isVisible());
    QVERIFY(w->toolWindow("FrmXiushi") && w->toolWindow("FrmXiushi")->isVisible());
    QVERIFY(w->decorationMode());
    QVERIFY(named(*w, "Imgcd12(1)")->isVisible());
    QVERIFY(!named(*w, "Imgcd12(0)")->isVisible());

    clickCommand(*w, "zjmcd11(2)");
    QVERIFY(named(*w, "Piccd3")->isVisible());
    QVERIFY(!named(*w, "PicCD2")->isVisible());
    QVERIFY(named(*w, "Fragjbz")->isVisible());
    QVERIFY(!w->decorationMode());
    // QTRY_VERIFY keeps processing events until the closed FrmXiushi is no longer reported.
    QTRY_VERIFY(!w->toolWindow("FrmXiushi"));
    QVERIFY(w->toolWindow("Frmsebiao")->isVisible());
    QCOMPARE(w->toolWindow("Frmsebiao")->parentWidget(), w.get());

    clickCommand(*w, "zjmcd11(3)");
    QVERIFY(named(*w, "Piccd4")->isVisible());
    QVERIFY(!named(*w, "Fragjbz")->isVisible());
    QVERIFY(w->toolWindow("FrmBIAOQING"));
    QVERIFY(!w->toolWindow("Frmsebiao"));

    clickCommand(*w, "zjmcd11(0)");
    QVERIFY(!named(*w, "Piccd4")->isVisible());
    QVERIFY(named(*w, "PicCD")->isVisible());
    QVERIFY(!w->toolWindow("FrmBIAOQING"));
    QVERIFY(!named(*w, "Pichuaban1")->isVisible());
    QCOMPARE(w->currentPage(), 0);
}

// clearAction makes a command inactive. It then shows no highlight on hover, and its base gets a
// tooltip. setCommand installs a new action, and one click runs it exactly once.
void FrmzjmTest::inactiveCommandNeverLightsUp() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    // A command without its feature (made so here, whichever features exist by now).
    ui::PictureCommand* c = w->command("Imgcd01(1)");
    c->clearAction(QStringLiteral("尚未提供"));
    QVERIFY(!c->isActive());
    hoverOver(c->base());
    QVERIFY(!c->highlight()->isVisible());
    QVERIFY(!c->base()->toolTip().isEmpty());
    // The print page is active from the start: the print window exists.
    QVERIFY(w->command("zjmcd11(4)")->isActive());
    // A later feature gives a command its action.
    int runs = 0;
    w->setCommand("Imgcd01(1)", [&](Qt::MouseButton) { ++runs; });
    clickCommand(*w, "Imgcd01(1)");
    QCOMPARE(runs, 1);
}

// Each click on Check1(5) flips keep[5]. syncKeepBoxes copies keep flags set in code back onto the
// boxes, so keep[2] checks Check1(2).
void FrmzjmTest::keepBoxesToggleKeepFlags() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    auto* beard = qobject_cast<QCheckBox*>(named(*w, "Check1(5)"));
    QVERIFY(!w->studio().portrait().keep[5]);
    QTest::mouseClick(beard, Qt::LeftButton);
    QVERIFY(w->studio().portrait().keep[5]);
    QTest::mouseClick(beard, Qt::LeftButton);
    QVERIFY(!w->studio().portrait().keep[5]);
    w->studio().portrait().keep[2] = true;
    w->syncKeepBoxes();
    QVERIFY(qobject_cast<QCheckBox*>(named(*w, "Check1(2)"))->isChecked());
}

// A first left click on a category only makes it current and takes no snapshot. A second left
// click on the current category draws a new random part and takes one. A right click on the beard
// changes nothing, while a right click on the face makes Face current.
void FrmzjmTest::categoryButtonHighlightsAndRedraws() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    clickCommand(*w, "Imgbz");
    QCOMPARE(w->studio().portrait().current, Category::Nose);
    QCOMPARE(w->studio().history().top(), 0); // first click: no re-draw
    QVERIFY(named(*w, "Imgbz")->isVisible());
    clickCommand(*w, "Imgzx");
    QVERIFY(!named(*w, "Imgbz")->isVisible());
    QCOMPARE(w->studio().portrait().current, Category::Mouth);
    clickCommand(*w, "Imgzx"); // already current: a new random mouth and a snapshot
    QCOMPARE(w->studio().history().top(), 1);
    // A right click on the beard changes neither the highlight nor the current category.
    clickCommand(*w, "Imghz", Qt::RightButton);
    QCOMPARE(w->studio().portrait().current, Category::Mouth);
    clickCommand(*w, "Imglx", Qt::RightButton);
    QCOMPARE(w->studio().portrait().current, Category::Face);
}

// Without a tray, minimising minimises the window and closes the open FrmTZSD window, while
// automatic mode keeps timer1 running.
void FrmzjmTest::minimiseWithoutTray() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    w->setTrayAvailable(false);
    w->setToolFactory("FrmTZSD", plainWindow());
    QVERIFY(w->openToolWindow("FrmTZSD"));
    w->startAutomatic();
    clickCommand(*w, "Imgmin1");
    QTRY_VERIFY(w->isMinimized());
    QTRY_VERIFY(!w->toolWindow("FrmTZSD"));
    QVERIFY(w->timer1()->isActive());
    QVERIFY(!w->minimisedToTray());
}

// With a tray, minimising hides the window and closes FrmTZSD. Timer ticks still add snapshots.
// Restoring shows the window with the timer still active but does not reopen FrmTZSD.
// stopAutomatic ends the timers before teardown.
void FrmzjmTest::minimiseToTrayAndRestore() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    w->setTrayAvailable(true);
    w->setToolFactory("FrmTZSD", plainWindow());
    w->openToolWindow("FrmTZSD");
    w->startAutomatic();
    clickCommand(*w, "Imgmin1");
    QVERIFY(!w->isVisible());
    QVERIFY(w->minimisedToTray());
    QTRY_VERIFY(!w->toolWindow("FrmTZSD"));
    const int top = w->studio().history().top();
    w->Timer1_Timer(); // ticks go on while in the tray
    QCOMPARE(w->studio().history().top(), top + 1);
    w->restoreFromTray();
    QVERIFY(w->isVisible());
    QVERIFY(!w->minimisedToTray());
    QVERIFY(w->timer1()->isActive());
    QVERIFY(!w->toolWindow("FrmTZSD")); // not reopened
    w->stopAutomatic();
}

// With no hx.html in the folder, FrmBangzhu opens with a message that omits the folder path, and
// the status line names hx.html. With the page and a 24 × 24 red picture at a path relative to it,
// the browser must draw at least one pure red pixel.
void FrmzjmTest::helpOpensFileOrSaysItIsMissing() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    // Missing: the help window says so in words, with no path in them.
    clickCommand(*w, "Imgbangzhu1");
    auto* help = w->findChild<ui::HelpWindow*>("FrmBangzhu");
    QVERIFY(help);
    QVERIFY(help->isVisible());
    const QString missing = help->browser()->toPlainText();
    QVERIFY2(missing.contains("没有找到帮助文件"), qPrintable(missing));
    QVERIFY2(!missing.contains(QString::fromStdString(dir.path())), qPrintable(missing));
    QVERIFY(w->statusText().contains("hx.html"));

    // Present: the page and its picture (a file beside it) are shown in the window.
    fs::create_directories(dir.path() + "/hxtu");
    QImage red(24, 24, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    QVERIFY(red.save(QString::fromStdString(dir.path() + "/hxtu/red.png")));
    writeFileBytes(dir.path() + "/hx.html",
                   "<html><head><meta charset=\"utf-8\"></head><body><h1>使用帮助</h1>"
                   "<p><img src=\"hxtu/red.png\" width=\"24\" height=\"24\"></p></body></html>");
    help->close();
    // Flushes deferred deletions so that a help window deleted on close is gone before findChild
    // looks the name up again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clickCommand(*w, "Imgbangzhu1");
    help = w->findChild<ui::HelpWindow*>("FrmBangzhu");
    QVERIFY(help);
    QVERIFY(help->browser()->toPlainText().contains("使用帮助"));
    const QImage shown = help->browser()->viewport()->grab().toImage();
    bool redSeen = false;
    for (int y = 0; y < shown.height() && !redSeen; ++y)
        for (int x = 0; x < shown.width() && !redSeen; ++x)
            redSeen = shown.pixel(x, y) == qRgb(255, 0, 0);
    QVERIFY2(redSeen, "the page's picture is not drawn");
}

// A right click on the large preview bchxdt(4) stores the canvas into slot 4. Both pictures are
// updated, hx/hx4.bmp is written at 380 × 480, and a [hx4] section is added to ziyuan/qelvix.ini.
// A left click loads the slot back and adds one snapshot.
void FrmzjmTest::quickSlotSavesAndLoads() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    clickCommand(*w, "sdhx1");
    const QImage saved = canvas(*w);
    ImageControl* large = w->findChild<ImageControl*>("bchxdt(4)");
    hoverOver(named(*w, "bchx(4)"));
    QVERIFY(large->isVisible());
    QTest::mouseClick(large, Qt::RightButton);
    // Both pictures show the canvas, the thumbnail file and the slot section are written.
    QCOMPARE(large->picture().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             saved);
    QCOMPARE(w->findChild<ImageControl*>("bchx(4)")->picture().toImage().pixel(190, 240),
             saved.pixel(190, 240));
    const QImage thumb(QString::fromStdString(dir.path() + "/hx/hx4.bmp"));
    QCOMPARE(thumb.size(), QSize(380, 480));
    QCOMPARE(thumb.pixel(190, 240), saved.pixel(190, 240));
    QVERIFY(readFileBytes(dir.path() + "/ziyuan/qelvix.ini").find("[hx4]") != std::string::npos);
    const int top = w->studio().history().top();

    clickCommand(*w, "sdhx1");
    QVERIFY(canvas(*w) != saved);
    QTest::mouseClick(large, Qt::LeftButton);
    QCOMPARE(canvas(*w), saved);
    QCOMPARE(w->studio().history().top(), top + 2); // the random face and the load
    // A load changes no thumbnail.
    QCOMPARE(thumb.pixel(190, 240),
             QImage(QString::fromStdString(dir.path() + "/hx/hx4.bmp")).pixel(190, 240));
}

QTEST_MAIN(FrmzjmTest)
#include "frmzjm_uitest.moc"
