// The decorations window and the effects menu on the main window: marks placed with the mouse,
// their own undo and redo, and the portrait saved and opened again with them.
#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "app/canvas_view.h"
#include "app/frmzjm.h"
#include "app/window_fixture.h"
#include "compose/feature_image.h"
#include "retouch/frm_xiushi.h"
#include "store/portrait_store.h"

using namespace km;
using km::ui::FrmXiushi;
using km::ui::Frmzjm;

namespace {

constexpr int kMoles = 2, kBigMole = 5; // heizhi, " 黑痣(大)" (anchor 25, 15)
const Pixel kMoleColour = makePixel(70, 40, 30);

std::unique_ptr<Frmzjm> makeWindow(const test::TempDir& dir) {
    test::makeWindowLibrary(dir.path());
    // A dark mole of 8 x 8 (stamped as 7 x 7) and the partial clear.
    const AppFolder app(dir.path());
    writeFeatureImage(app.file("heizhi", "5.mmp"), Raster(8, 8, kMoleColour));
    writeFeatureImage(app.file("heizhi", "5p.mmp"), Raster(8, 8, makePixel(255, 255, 255)));
    writeFeatureImage(app.file("baheng", "12.mmp"), Raster(60, 60, kDecorationFill));
    writeFeatureImage(app.file("baheng", "12p.mmp"), Raster(60, 60, makePixel(0, 0, 0)));
    // The placement cursor (any picture file will do); the partial clear's is missing.
    QImage cursor(32, 32, QImage::Format_ARGB32);
    cursor.fill(Qt::red);
    cursor.save(QString::fromStdString(app.file("ziyuan", "fz.ico")), "PNG");
    auto w = std::make_unique<Frmzjm>(app, std::make_unique<SeededRandom>(5));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->recompose();
    return w;
}

FrmXiushi* decorations(Frmzjm& w) {
    return qobject_cast<FrmXiushi*>(w.toolWindow("FrmXiushi"));
}

QPushButton* button(Frmzjm& w, const char* name) {
    return decorations(w)->findChild<QPushButton*>(name);
}

// What the canvas shows at a point.
Pixel shown(Frmzjm& w, QPoint p) {
    return Pixel(w.canvasView()->image().pixel(p));
}

void clickCanvas(Frmzjm& w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseClick(w.canvasView(), b, Qt::NoModifier, p);
}

// Released at (110, 225), the big mole covers (85..91, 210..216) on the face, under no other
// layer; a second one 20 pixels higher lies outside the partial clear's reach from kClick.
const QPoint kClick(110, 225), kOnMole(88, 213), kBesideMole(93, 213), kOther(0, -20);

void openMoles(Frmzjm& w) {
    test::clickCommand(w, "zjmcd11(1)");
    test::clickCommand(w, QStringLiteral("Imgcd21(%1)").arg(kMoles));
    QVERIFY(decorations(w));
    QTest::mouseClick(decorations(w)->option(kMoles, kBigMole), Qt::LeftButton);
}

} // namespace

class FrmXiushiTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void menuItemOpensItsGroupWithItsCheck() {
        test::TempDir dir;
        auto w = makeWindow(dir);
        test::clickCommand(*w, "zjmcd11(1)");
        for (int g : {3, 0, 4}) {
            test::clickCommand(*w, QStringLiteral("Imgcd21(%1)").arg(g));
            FrmXiushi* x = decorations(*w);
            QVERIFY(x && x->isVisible());
            for (int i = 0; i < kMarkGroups; ++i) {
                QCOMPARE(x->frame(i)->isVisible(), i == g);
                auto* check = w->findChild<QWidget*>(QStringLiteral("Imgcd221(%1)").arg(i));
                QVERIFY(check);
                QCOMPARE(check->isVisible(), i == g);
            }
            QVERIFY(w->decorationMode());
        }
        // Captions as stored, leading blanks kept; the option pictures come from the files.
        FrmXiushi* x = decorations(*w);
        QCOMPARE(x->frame(1)->title(), QStringLiteral("  添加痤疮色斑 "));
        QCOMPARE(x->option(1, 0)->text(), QStringLiteral(" 痤疮(单)"));
        QCOMPARE(x->option(2, 1)->text(), QStringLiteral("痣(中)"));
        QCOMPARE(x->option(3, 9)->objectName(), QStringLiteral("optbaheng(9)"));
        const QImage mole = x->option(kMoles, kBigMole)->icon().pixmap(QSize(50, 30)).toImage();
        QCOMPARE(mole.size(), QSize(50, 30));
        QCOMPARE(QColor(mole.pixel(25, 15)), QColor(70, 40, 30));
        QVERIFY(x->option(0, 0)->icon().isNull()); // no wrinkle files in this library
        QVERIFY(!button(*w, "Command2")->isEnabled());
        QVERIFY(!button(*w, "Command3")->isEnabled());

        QTest::mouseClick(button(*w, "Command1"), Qt::LeftButton);
        QVERIFY(!decorations(*w)); // unloaded: the next opening starts afresh
        for (int i = 0; i < kMarkGroups; ++i)
            QVERIFY(!w->findChild<QWidget*>(QStringLiteral("Imgcd221(%1)").arg(i))->isVisible());
        QVERIFY(w->decorationMode()); // closing keeps the mode
    }

    void roundTripThroughUndoRedoAndATemplate() {
        test::TempDir dir;
        auto w = makeWindow(dir);
        const Pixel face = shown(*w, kOnMole);
        QVERIFY(face != kMoleColour);
        openMoles(*w);
        QCOMPARE(w->studio().decoration().mark, markOf(w->app(), kMoles, kBigMole));
        QCOMPARE(w->canvasView()->cursor().shape(), Qt::BitmapCursor); // ziyuan/fz.ico

        clickCanvas(*w, kClick);
        QCOMPARE(shown(*w, kOnMole), kMoleColour);
        QCOMPARE(shown(*w, kBesideMole), face);
        QVERIFY(button(*w, "Command2")->isEnabled());

        QTest::mouseClick(button(*w, "Command2"), Qt::LeftButton);
        QCOMPARE(shown(*w, kOnMole), face);
        QVERIFY(!button(*w, "Command2")->isEnabled());
        QVERIFY(button(*w, "Command3")->isEnabled());

        QTest::mouseClick(button(*w, "Command3"), Qt::LeftButton);
        QCOMPARE(shown(*w, kOnMole), kMoleColour);
        QVERIFY(!button(*w, "Command3")->isEnabled());

        // Saved as a template, a new portrait, then the template opened again.
        const std::string mb = dir.file("xtmb/mole.mb");
        QVERIFY(writeTemplateFile(mb, w->studio().portrait(), w->studio().canvas()).ok());
        w->CHUSHI_MOBAN();
        w->recompose();
        QCOMPARE(shown(*w, kOnMole), face);
        QVERIFY(!button(*w, "Command2")->isEnabled()); // the history restarted
        QCOMPARE(w->studio().decoration().n, 0);
        QVERIFY(w->studio().openTemplate(mb).ok());
        w->recompose();
        QCOMPARE(shown(*w, kOnMole), kMoleColour);
        QCOMPARE(w->studio().decoration().n, 0);
    }

    void rightReleaseUndoesAndClosedWindowPlacesNothing() {
        test::TempDir dir;
        auto w = makeWindow(dir);
        const Pixel face = shown(*w, kOnMole);
        openMoles(*w);
        clickCanvas(*w, kClick);
        clickCanvas(*w, kClick, Qt::RightButton);
        QCOMPARE(shown(*w, kOnMole), face);
        QCOMPARE(w->studio().decoration().n, 0);

        clickCanvas(*w, kClick);
        QTest::mouseClick(button(*w, "Command1"), Qt::LeftButton);
        clickCanvas(*w, kClick + QPoint(40, 0)); // the window is closed: no mark
        QCOMPARE(w->studio().decoration().n, 1);
        clickCanvas(*w, kClick, Qt::RightButton); // nor an undo
        QCOMPARE(shown(*w, kOnMole), kMoleColour);

        // Opened afresh, undo waits for a new mark, also on the right button.
        test::clickCommand(*w, QStringLiteral("Imgcd21(%1)").arg(kMoles));
        QVERIFY(!button(*w, "Command2")->isEnabled());
        clickCanvas(*w, kClick, Qt::RightButton);
        QCOMPARE(shown(*w, kOnMole), kMoleColour);
    }

    void partialClearAndClearAll() {
        test::TempDir dir;
        auto w = makeWindow(dir);
        const Pixel face = shown(*w, kOnMole), face2 = shown(*w, kOnMole + kOther);
        openMoles(*w);
        clickCanvas(*w, kClick);
        clickCanvas(*w, kClick + kOther);
        FrmXiushi* x = decorations(*w);
        QTest::mouseClick(x->findChild<QToolButton*>("Option1"), Qt::LeftButton);
        QVERIFY(!x->option(kMoles, kBigMole)->isChecked());
        QCOMPARE(w->studio().decoration().mark, partialClearMark(w->app()));
        QCOMPARE(w->canvasView()->cursor().shape(), Qt::CrossCursor); // no xp.ico here
        clickCanvas(*w, kClick); // the 60 x 60 clear centred on the first mole
        QCOMPARE(shown(*w, kOnMole), face);
        QCOMPARE(shown(*w, kOnMole + kOther), kMoleColour);

        QTest::mouseClick(button(*w, "Command4"), Qt::LeftButton);
        QCOMPARE(shown(*w, kOnMole + kOther), face2);
        QCOMPARE(w->studio().decoration().n, 2);
        QTest::mouseClick(button(*w, "Command3"), Qt::LeftButton); // back before the clear
        QCOMPARE(shown(*w, kOnMole + kOther), kMoleColour);
        QCOMPARE(shown(*w, kOnMole), face);
    }

    void missingMarkFileSaysSoAndRecordsNothing() {
        test::TempDir dir;
        auto w = makeWindow(dir);
        openMoles(*w);
        QTest::mouseClick(decorations(*w)->option(kMoles, 0), Qt::LeftButton); // no file
        clickCanvas(*w, kClick);
        QVERIFY2(w->statusText().contains(QStringLiteral("修饰图像无法使用")),
                 qPrintable(w->statusText()));
        QVERIFY(w->statusText().contains(QStringLiteral("0.mmp")));
        QCOMPARE(w->studio().decoration().n, 0);
        QVERIFY(!button(*w, "Command2")->isEnabled());
    }

    void effectsMenuWorksOnTheCanvas() {
        test::TempDir dir;
        auto w = makeWindow(dir);
        test::clickCommand(*w, "zjmcd11(3)");
        // The expressions window exists, so its item is usable (it opens the window).
        QVERIFY(w->command("Imgcd41(0)")->isActive());
        const Pixel before = shown(*w, kOnMole);
        test::clickCommand(*w, "Imgcd41(1)");
        const Pixel grey = shown(*w, kOnMole);
        QCOMPARE(pixelR(grey), pixelG(grey));
        QCOMPARE(pixelG(grey), pixelB(grey));
        test::clickCommand(*w, "Imgcd41(2)"); // from the colour canvas, not the grey one
        const Pixel bright = shown(*w, kOnMole);
        QCOMPARE(pixelR(bright), std::min(255, int(std::lround(pixelR(before) * 1.4))));
        QVERIFY(pixelR(bright) != pixelB(bright));
        test::clickCommand(*w, "Imgcd441"); // recompose: the effect is gone
        QCOMPARE(shown(*w, kOnMole), before);
    }
};

QTEST_MAIN(FrmXiushiTest)
#include "frm_xiushi_uitest.moc"
