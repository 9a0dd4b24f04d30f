// The colour window: the skin-tone sliders and "还原肤色", the eyedropper on the mirror, the
// swatch pick, the brush size, and the canvas shown again however the window closes.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include "app/tool_fixture.h"
#include "retouch/frmsebiao.h"

using namespace km;
using namespace km::test;
using km::ui::Frmsebiao;
using km::ui::Frmzjm;

namespace {

// zjmcd11(2) opens the colour page and Imgcd31(tool) picks the tool by index. qobject_cast gives
// null when no window of that type is open.
Frmsebiao* openWithTool(Frmzjm& w, int tool) {
    clickCommand(w, "zjmcd11(2)");
    clickCommand(w, QStringLiteral("Imgcd31(%1)").arg(tool));
    return qobject_cast<Frmsebiao*>(w.toolWindow("Frmsebiao"));
}

// Reads the label's "colour" property, not its painted pixels. A missing property gives an invalid
// QColor.
QColor swatch(Frmsebiao* f, const char* label) {
    return f->findChild<QLabel*>(label)->property("colour").value<QColor>();
}

// qRgb drops the pixel's alpha and sets it to 255, so the result can be compared with
// QColor::rgb().
QRgb rgbOf(Pixel p) {
    return qRgb(pixelR(p), pixelG(p), pixelB(p));
}

} // namespace

class FrmsebiaoTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void skinSliderShiftsTheFaceAndRestoreTakesItBack() {
        TempDir dir;
        auto w = makeToolWindow(dir);
        // Tool 5 is the one that shows the skin-tone layout.
        Frmsebiao* f = openWithTool(*w, 5);
        QVERIFY(f->skinToneLayout());
        const Canvas& c = w->studio().canvas();
        const Raster source = c.Pichuaban.persistent;
        // (187, 207) is the skin mask's peak, where a slider change has its full weight.
        const QRgb centre = shown(*w, 187, 207);

        // Keyboard: a change that the slider reports at once.
        QSlider* bright = f->findChild<QSlider*>("Slider2(0)");
        // End moves the slider to its maximum of 30. The progress bar must follow at once,
        // reaching 380.
        QTest::keyClick(bright, Qt::Key_End);
        QCOMPARE(bright->value(), 30);
        QCOMPARE(f->findChild<QProgressBar*>("jindutiao")->value(), 380);
        // About +29.5 at the mask's peak (251).
        const QRgb lighter = shown(*w, 187, 207);
        // At weight 251, 30 × 251 / 255 ≈ 29.5. The range 28..30 lets each channel round either
        // way.
        for (int ch : {qRed(lighter) - qRed(centre), qGreen(lighter) - qGreen(centre),
                       qBlue(lighter) - qBlue(centre)})
            QVERIFY2(ch >= 28 && ch <= 30, qPrintable(QString::number(ch)));
        QCOMPARE(c.Pichuaban1.persistent, source); // the source stays for the restore

        // Command2 ("还原肤色") copies the untouched source back into both the persistent and the
        // working raster.
        QTest::mouseClick(f->findChild<QPushButton*>("Command2"), Qt::LeftButton);
        QCOMPARE(c.Pichuaban.persistent, source);
        QCOMPARE(c.Pichuaban.working, source);
        QCOMPARE(shown(*w, 187, 207), centre);
        QCOMPARE(bright->value(), 30); // the sliders keep their values
    }

    void eyedropperPicksFromTheMirrorAndShowsTheCanvasAgain() {
        TempDir dir;
        auto w = makeToolWindow(dir);
        Frmsebiao* f = openWithTool(*w, 0);
        QPushButton* check = f->findChild<QPushButton*>("Check1");
        // Check1 starts the eyedropper: the canvas is hidden and the enabled mirror takes its
        // place. The two images are equal, so the swap shows no change.
        QTest::mouseClick(check, Qt::LeftButton);
        QVERIFY(check->isChecked());
        QVERIFY(!w->canvasView()->isVisible());
        QVERIFY(w->mirrorView()->isVisible() && w->mirrorView()->isEnabled());
        QCOMPARE(w->mirrorView()->image(), w->canvasView()->image()); // no change in sight
        // A second click starts it again instead of ending it.
        QTest::mouseClick(check, Qt::LeftButton);
        QVERIFY(!check->isChecked());
        QVERIFY(!w->canvasView()->isVisible());

        // The colour is sampled from Pichuaban1.persistent, the raster the mirror shows.
        const Pixel under = w->studio().canvas().Pichuaban1.persistent.at(190, 300);
        // Moving only previews the colour in Label1. The release commits it to Label2 and to the
        // tool state.
        sendMouse(w->mirrorView(), QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {190, 300});
        QCOMPARE(swatch(f, "Label1").rgb(), rgbOf(under));
        sendMouse(w->mirrorView(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton,
                  {190, 300});
        QCOMPARE(swatch(f, "Label2").rgb(), rgbOf(under));
        // colour keeps only the low 24 bits, while drawingColour forces the top byte to 0xFF.
        QCOMPARE(w->studio().tools().colour, std::uint32_t(under & 0xFFFFFFu));
        QCOMPARE(w->studio().tools().drawingColour, under | 0xFF000000u);
        // The release also ends the eyedropper and hands the view back to the canvas.
        QVERIFY(w->canvasView()->isVisible());
        QVERIFY(!w->mirrorView()->isEnabled());
        QVERIFY(!f->eyedropperActive());
    }

    void closingMidEyedropperShowsTheCanvas_data() {
        QTest::addColumn<int>("how");
        // The rows leave the eyedropper by the 关闭 button, by closing the window, by switching to
        // page 0 and by picking tool 2.
        QTest::newRow("关闭") << 0;
        QTest::newRow("window closed") << 1;
        QTest::newRow("another page") << 2;
        QTest::newRow("another tool") << 3;
    }
    void closingMidEyedropperShowsTheCanvas() {
        QFETCH(int, how);
        TempDir dir;
        auto w = makeToolWindow(dir);
        Frmsebiao* f = openWithTool(*w, 5);
        QVERIFY(w->toolCheck(5)->isVisible());
        QTest::mouseClick(f->findChild<QPushButton*>("Check1"), Qt::LeftButton);
        QVERIFY(!w->canvasView()->isVisible());
        switch (how) {
        case 0:
            QTest::mouseClick(f->findChild<QPushButton*>("Command1"), Qt::LeftButton);
            // Command1 also hides the main window's check for tool 5.
            QVERIFY(!w->toolCheck(5)->isVisible());
            QTRY_VERIFY(!w->toolWindow("Frmsebiao"));
            break;
        case 1:
            f->close();
            break;
        case 2:
            clickCommand(*w, "zjmcd11(0)");
            QTRY_VERIFY(!w->toolWindow("Frmsebiao"));
            break;
        case 3:
            clickCommand(*w, "Imgcd31(2)");
            // Picking another tool only hides the window, so f is still valid here.
            QVERIFY(!f->isVisible());
            break;
        }
        // Whichever way the window went, the canvas must be back and the mirror disabled.
        QVERIFY(w->canvasView()->isVisible());
        QVERIFY(!w->mirrorView()->isEnabled());
    }

    void swatchesAndSpectrumPickTheColour() {
        TempDir dir;
        auto w = makeToolWindow(dir);
        Frmsebiao* f = openWithTool(*w, 1);
        QWidget* spectrum = f->findChild<QWidget*>("Picture2");
        QCOMPARE(spectrum->size(), QSize(207, 112));
        QCOMPARE(f->findChild<QWidget*>("Picture1")->size(), QSize(205, 97));
        // Light at the top, dark at the bottom, the hue changing from left to right.
        QCOMPARE(QColor(f->picture(2).pixel(100, 0)).lightness(), 255);
        QCOMPARE(QColor(f->picture(2).pixel(100, 111)).lightness(), 0);
        QVERIFY(QColor(f->picture(2).pixel(20, 56)).hue() <
                QColor(f->picture(2).pixel(180, 56)).hue());

        sendMouse(spectrum, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {60, 50});
        const QRgb hovered = f->picture(2).pixel(60, 50);
        QCOMPARE(swatch(f, "Label1").rgb(), hovered);
        // Hovering alone must not commit the colour.
        QVERIFY(swatch(f, "Label2").rgb() != hovered);
        QTest::mouseClick(spectrum, Qt::LeftButton, {}, QPoint(60, 50));
        QCOMPARE(swatch(f, "Label2").rgb(), hovered);
        QCOMPARE(w->studio().tools().colour, std::uint32_t(hovered & 0xFFFFFFu));
        // The airbrush dab takes the new colour.
        QVERIFY(writeFeatureImageForTest(w->app().file("penqiang", "1.mmp")));
        drag(w->canvasView(), Qt::LeftButton, {{100, 100}}); // 2 x 2 at (98, 98)
        QCOMPARE(shown(*w, 98, 98), hovered);

        QSlider* size = f->findChild<QSlider*>("Slider1");
        // End sets the maximum size, 15, and the airbrush picture path follows it: size N uses
        // penqiang/N.mmp.
        QTest::keyClick(size, Qt::Key_End);
        QCOMPARE(w->studio().tools().brushSize, 15);
        QCOMPARE(w->studio().tools().airbrushImage, w->app().file("penqiang", "15.mmp"));
    }

  private:
    static bool writeFeatureImageForTest(const std::string& path);
};

#include "compose/feature_image.h"

// Writes an opaque black 3 × 3 feature image and reports whether the write succeeded.
bool FrmsebiaoTest::writeFeatureImageForTest(const std::string& path) {
    return writeFeatureImage(path, Raster(3, 3, makePixel(0, 0, 0, 255))).ok();
}

QTEST_MAIN(FrmsebiaoTest)
#include "frmsebiao_uitest.moc"
