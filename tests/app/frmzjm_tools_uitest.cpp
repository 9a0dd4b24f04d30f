// The tool panel and the canvas tools on the main window: choosing tools, drags on the canvas,
// the right-button restore, the airbrush's size and the decoration mode.
#include <QLabel>
#include <QSlider>
#include <QtTest>

#include "app/tool_fixture.h"
#include "compose/feature_image.h"
#include "retouch/frmsebiao.h"

using namespace km;
using namespace km::test;
using km::ui::Frmsebiao;
using km::ui::Frmzjm;

namespace {

Frmsebiao* colourWindow(Frmzjm& w) {
    return qobject_cast<Frmsebiao*>(w.toolWindow("Frmsebiao"));
}

QRgb rgbOf(Pixel p) {
    return qRgb(pixelR(p), pixelG(p), pixelB(p));
}

} // namespace

class FrmzjmToolsTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void choosingAToolChecksItAndSetsTheColourWindow_data() {
        QTest::addColumn<int>("tool");
        QTest::addColumn<bool>("colourWindowShown");
        QTest::addColumn<bool>("skinToneFrame");
        QTest::newRow("brush") << 0 << true << false;
        QTest::newRow("airbrush") << 1 << true << false;
        QTest::newRow("soften") << 2 << false << false;
        QTest::newRow("clone") << 3 << false << false;
        QTest::newRow("deform") << 4 << false << false;
        QTest::newRow("skin tone") << 5 << true << true;
    }
    void choosingAToolChecksItAndSetsTheColourWindow() {
        QFETCH(int, tool);
        QFETCH(bool, colourWindowShown);
        QFETCH(bool, skinToneFrame);
        TempDir dir;
        auto w = makeToolWindow(dir);
        clickCommand(*w, "zjmcd11(2)");
        QVERIFY(colourWindow(*w) && colourWindow(*w)->isVisible());
        clickCommand(*w, QStringLiteral("Imgcd31(%1)").arg(tool));
        for (int i = 0; i < 6; ++i)
            QCOMPARE(w->toolCheck(i)->isVisible(), i == tool);
        QCOMPARE(int(w->studio().tools().mode), tool);
        QCOMPARE(colourWindow(*w)->isVisible(), colourWindowShown);
        if (colourWindowShown)
            QCOMPARE(colourWindow(*w)->skinToneLayout(), skinToneFrame);
        QVERIFY(w->canvasView()->isEnabled());
    }

    void brushDragPaintsAndRightDragRestores() {
        TempDir dir;
        auto w = makeToolWindow(dir);
        clickCommand(*w, "zjmcd11(2)");
        clickCommand(*w, "Imgcd31(0)");
        Frmsebiao* f = colourWindow(*w);
        f->findChild<QSlider*>("Slider1")->setValue(5);
        // A swatch of the grid's first row: white to black.
        QWidget* grid = f->findChild<QWidget*>("Picture1");
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(190, 8));
        const QRgb chosen = f->picture(1).pixel(190, 8);
        QCOMPARE(w->studio().tools().drawingColour & 0xFFFFFFu, chosen & 0xFFFFFFu);

        const QRgb before = shown(*w, 125, 240);
        QVERIFY(before != chosen);
        drag(w->canvasView(), Qt::LeftButton, {{100, 240}, {150, 240}});
        for (int y = 238; y <= 242; ++y) // a pen of width 5 around row 240
            QCOMPARE(shown(*w, 125, y), chosen);
        QVERIFY(shown(*w, 125, 243) != chosen);
        QCOMPARE(rgbOf(w->studio().canvas().Pichuaban1.working.at(125, 240)), chosen);
        // The stroke is no part of the portrait: the next recomposition replaces it.
        w->Imgcd441_MouseUp();
        QCOMPARE(shown(*w, 125, 240), before);
        drag(w->canvasView(), Qt::LeftButton, {{100, 240}, {150, 240}});
        QCOMPARE(shown(*w, 125, 240), chosen);

        // The right button brings back the composite under the soft round brush.
        drag(w->canvasView(), Qt::RightButton, {{125, 240}, {125, 240}});
        QCOMPARE(shown(*w, 125, 240), rgbOf(w->studio().canvas().offscreen.at(125, 240)));
        QCOMPARE(shown(*w, 125, 240), before);
    }

    void airbrushStampsTheSliderSizeOrSaysWhyNot() {
        TempDir dir;
        auto w = makeToolWindow(dir);
        clickCommand(*w, "zjmcd11(2)");
        colourWindow(*w)->findChild<QSlider*>("Slider1")->setValue(4);
        clickCommand(*w, "Imgcd31(1)");
        QCOMPARE(colourWindow(*w)->findChild<QSlider*>("Slider1")->value(), 4);
        const std::string dab = w->app().file("penqiang", "4.mmp");
        QCOMPARE(w->studio().tools().airbrushImage, dab);

        const QImage before = w->canvasView()->image().copy();
        drag(w->canvasView(), Qt::LeftButton, {{190, 240}});
        QCOMPARE(w->canvasView()->image(), before);
        QVERIFY2(w->statusText().contains(QString::fromStdString(dab)),
                 qPrintable(w->statusText()));

        QVERIFY(writeFeatureImage(dab, Raster(6, 6, makePixel(0, 0, 0, 255))).ok());
        // Held and moved: one dab, from the press, 5 x 5 at (round(187), round(237)).
        drag(w->canvasView(), Qt::LeftButton, {{190, 240}, {260, 300}, {300, 320}});
        const QRgb black = qRgb(0, 0, 0);
        QCOMPARE(shown(*w, 187, 237), black);
        QCOMPARE(shown(*w, 191, 241), black);
        QVERIFY(shown(*w, 192, 242) != black);
        QCOMPARE(w->canvasView()->image().copy(250, 290, 60, 40), before.copy(250, 290, 60, 40));
    }

    void cloneSourceWithCtrlClick() {
        TempDir dir;
        auto w = makeToolWindow(dir);
        clickCommand(*w, "zjmcd11(2)");
        clickCommand(*w, "Imgcd31(3)");
        const QRgb source = shown(*w, 190, 120);
        QVERIFY(shown(*w, 60, 420) != source);
        drag(w->canvasView(), Qt::LeftButton, {{190, 120}}, Qt::ControlModifier);
        drag(w->canvasView(), Qt::LeftButton, {{60, 420}, {60, 420}});
        QCOMPARE(shown(*w, 60, 420), source);
    }

    void decorationModeHandsTheCanvasToThePlacement() {
        TempDir dir;
        auto w = makeToolWindow(dir);
        w->setToolFactory("FrmXiushi", [](Frmzjm&) { return new QWidget; });
        clickCommand(*w, "zjmcd11(2)");
        clickCommand(*w, "Imgcd31(0)");
        clickCommand(*w, "zjmcd11(1)");
        QVERIFY(w->decorationMode());
        w->studio().xiushiWindowLoaded(); // what the decorations window does when it loads
        // A mark: an opaque black 5 x 5 colour image, its template fully opaque.
        writeSolidMmp(w->app().file("zouwen", "0.mmp"), 5, 5, makePixel(0, 0, 0));
        writeSolidMmp(w->app().file("zouwen", "0p.mmp"), 5, 5, makePixel(255, 255, 255));
        w->studio().chooseMark(0, 0);

        // The brush does not paint and the right button does not restore.
        const QImage before = w->canvasView()->image().copy();
        drag(w->canvasView(), Qt::RightButton, {{100, 240}, {150, 240}});
        sendMouse(w->canvasView(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
                  {100, 240});
        sendMouse(w->canvasView(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {150, 240});
        QCOMPARE(w->canvasView()->image(), before);
        QCOMPARE(w->studio().decoration().n, 0);
        // The release places the mark, once.
        sendMouse(w->canvasView(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton,
                  {150, 240});
        QCOMPARE(w->studio().decoration().n, 1);
        QVERIFY(w->canvasView()->image() != before);
        // The right release undoes it (undo is enabled after a placement).
        drag(w->canvasView(), Qt::RightButton, {{150, 240}});
        QCOMPARE(w->studio().decoration().n, 0);
        QCOMPARE(w->canvasView()->image(), before);
    }
};

QTEST_MAIN(FrmzjmToolsTest)
#include "frmzjm_tools_uitest.moc"
