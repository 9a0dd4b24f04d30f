/*
 * Qt Test checks of the four main-window sliders built by createMainSlider: their properties,
 * their signals under synthetic mouse input, status codes for refused values, and what they paint.
 * Mouse events go straight to the widget with sendEvent, so each check sees the result at once.
 * SignalLog records emissions in order, and take() hands over the record and clears it. Painting
 * is checked by comparing a grab of the widget with the model's surface raster converted to a
 * QImage.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QtTest>

#include "widgets/main_sliders.h"
#include "widgets/rux_slider.h"
#include "widgets/slider_art.h"

using km::ruxSlider;

namespace {

// Every signal of a slider, in the order emitted.
struct SignalLog {
    QStringList names;
    // Each lambda appends one name, so the list keeps emission order across all six signals.
    explicit SignalLog(ruxSlider* s) {
        QObject::connect(s, &ruxSlider::Click, [this] { names << "Click"; });
        QObject::connect(s, &ruxSlider::ArrivedFirst, [this] { names << "ArrivedFirst"; });
        QObject::connect(s, &ruxSlider::ArrivedLast, [this] { names << "ArrivedLast"; });
        QObject::connect(s, &ruxSlider::ValueChanged, [this] { names << "ValueChanged"; });
        // The argument is printed as received; these tests expect 3 for Shift+Ctrl, 4 for Alt and
        // 0 without modifiers.
        QObject::connect(s, &ruxSlider::MouseDown,
                         [this](int sh) { names << QString("MouseDown(%1)").arg(sh); });
        QObject::connect(s, &ruxSlider::MouseUp,
                         [this](int sh) { names << QString("MouseUp(%1)").arg(sh); });
    }
    QString take() {
        // Clearing here means each comparison sees only what was emitted since the previous take.
        const QString s = names.join(' ');
        names.clear();
        return s;
    }
};

void mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
           Qt::KeyboardModifiers mods = {}) {
    // The global position is mapped from the widget's own, so both agree for handlers that read
    // either.
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, mods);
    QApplication::sendEvent(w, &e);
}
void press(QWidget* w, QPointF at, Qt::KeyboardModifiers mods = {},
           Qt::MouseButton b = Qt::LeftButton) {
    mouse(w, QEvent::MouseButtonPress, at, b, b, mods);
}
void drag(QWidget* w, QPointF at) {
    // Moves carry NoButton as the changing button and the left button as held, as a real drag
    // does.
    mouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
}
void release(QWidget* w, QPointF at, Qt::KeyboardModifiers mods = {},
             Qt::MouseButton b = Qt::LeftButton) {
    // After a release no button is held.
    mouse(w, QEvent::MouseButtonRelease, at, b, Qt::NoButton, mods);
}

QImage surfaceImage(const ruxSlider* s) {
    // toQImage takes shared ownership, so a copy of the surface is wrapped.
    return km::toQImage(std::make_shared<km::Raster>(s->model().surface()));
}

} // namespace

class RuxSliderTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void mainInstances_data();
    void mainInstances();
    void pressDragRelease();
    void releaseOutsideRaisesOnlyMouseUp();
    void disabledPropertyStillClicks();
    void rejectedValueChangesNothing();
    void releaseHandlerMayMoveTheThumb();
    void toolkitDisabledLooksGreyAndTakesNoInput();
    void fourInstancesScreenshot();
};

void RuxSliderTest::mainInstances_data() {
    // Orientation 0 rows are the wide horizontal sliders and 1 the tall vertical ones; back is the
    // colour expected at both corners.
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QColor>("back");
    QTest::newRow("ruxSlider1") << 1 << QSize(144, 12) << 0 << "横向宽度调节"
                                << QColor(31, 61, 105);
    QTest::newRow("ruxSlider2") << 2 << QSize(12, 164) << 1 << "纵向宽度调节"
                                << QColor(39, 94, 133);
    QTest::newRow("ruxSlider3") << 3 << QSize(169, 12) << 0 << "左右位置调节"
                                << QColor(31, 61, 105);
    QTest::newRow("ruxSlider4") << 4 << QSize(12, 206) << 1 << "高低位置调节"
                                << QColor(51, 123, 176);
}

void RuxSliderTest::mainInstances() {
    QFETCH(int, index);
    QFETCH(QSize, size);
    QFETCH(int, orientation);
    QFETCH(QString, tip);
    QFETCH(QColor, back);
    QWidget host;
    ruxSlider* s = km::createMainSlider(index, &host);
    QVERIFY(s);
    QCOMPARE(s->objectName(), QString("ruxSlider%1").arg(index));
    QCOMPARE(s->size(), size);
    QCOMPARE(s->Orientation(), orientation);
    QCOMPARE(s->Min(), -15);
    QCOMPARE(s->Max(), 15);
    QCOMPARE(s->Value(), 0);
    QCOMPARE(s->RailStyle(), 99);
    QCOMPARE(s->toolTip(), tip);
    QCOMPARE(s->ShowValueTip(), orientation == 0);
    QCOMPARE(s->SliderIcon().size(), orientation == 0 ? QSize(16, 10) : QSize(10, 16));
    // The rail is 4 pixels shorter than the widget along the slider's length and 12 across.
    QCOMPARE(s->RailPicture().size(),
             orientation == 0 ? QSize(size.width() - 4, 12) : QSize(12, size.height() - 4));
    // The background shows at the rail's ends; the thumb rests in the middle.
    const QImage shown = s->grab().toImage();
    QCOMPARE(shown.pixelColor(0, 0), back);
    QCOMPARE(shown.pixelColor(size.width() - 1, size.height() - 1), back);
    // The grab is converted to the premultiplied format so both sides share one pixel format.
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied), surfaceImage(s));
    // Only indices 1 to 4 exist; 5 gives no slider.
    QVERIFY(km::createMainSlider(5, &host) == nullptr);
}

void RuxSliderTest::pressDragRelease() {
    QWidget host;
    ruxSlider* s = km::createMainSlider(1, &host);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    SignalLog log(s);

    // Off the thumb: its centre jumps to the pointer, R(92 / 128 x 30 - 15) = 7.
    press(s, {100, 6}, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(s->Value(), 7);
    QCOMPARE(log.take(), QString("ValueChanged MouseDown(3)"));
    drag(s, {120, 30}); // below the control, only x counts: R(112 / 128 x 30 - 15) = 11
    QCOMPARE(s->Value(), 11);
    // Past the right end the value stops at 15; ArrivedLast follows the ValueChanged of the move
    // that reached it.
    drag(s, {400, 6});
    QCOMPARE(s->Value(), 15);
    QCOMPARE(log.take(), QString("ValueChanged ValueChanged ArrivedLast"));
    drag(s, {-20, 6});
    QCOMPARE(s->Value(), -15);
    QCOMPARE(log.take(), QString("ValueChanged ArrivedFirst"));
    // Pointer 72 puts the left edge at 64, which maps to 0.
    drag(s, {8 + 64, 6});
    QCOMPARE(s->Value(), 0);
    // Releasing inside the control after a left press raises Click, then MouseUp with the modifier
    // code.
    release(s, {72, 6}, Qt::AltModifier);
    QCOMPARE(log.take(), QString("ValueChanged Click MouseUp(4)"));
    QVERIFY(!s->model().dragging());
    // Moves after the release do nothing.
    drag(s, {130, 6});
    QCOMPARE(s->Value(), 0);
    QCOMPARE(log.take(), QString());
    // What the widget shows is the model's surface with the thumb at 64.
    const QImage shown = s->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(shown, surfaceImage(s));
    QCOMPARE(s->model().thumbLeft(), 64.0);
}

void RuxSliderTest::releaseOutsideRaisesOnlyMouseUp() {
    QWidget host;
    // Vertical track is 148 (164 less 16) and the top edge maps the other way: top 0 is 15.
    ruxSlider* s = km::createMainSlider(2, &host); // vertical, 12 x 164, thumb top 74
    host.show();
    SignalLog log(s);
    // Pressing on the thumb (74 to 90) moves nothing, so only MouseDown is logged.
    press(s, {5, 80});
    QCOMPARE(log.take(), QString("MouseDown(0)"));
    drag(s, {5, 20}); // top 14: R(134 / 148 x 30 - 15) = 12
    QCOMPARE(s->Value(), 12);
    // Releasing at x 30, outside the 12-wide control, gives MouseUp without Click.
    release(s, {30, 20});
    QCOMPARE(log.take(), QString("ValueChanged MouseUp(0)"));
    // A right-button press starts nothing; its release inside only clicks when left.
    press(s, {5, 80}, {}, Qt::RightButton);
    release(s, {5, 80}, {}, Qt::RightButton);
    QCOMPARE(log.take(), QString());
}

void RuxSliderTest::disabledPropertyStillClicks() {
    QWidget host;
    ruxSlider* s = km::createMainSlider(3, &host);
    host.show();
    const QImage before = s->grab().toImage();
    // setSliderEnabled is the slider's own property, separate from QWidget::setEnabled tested
    // below.
    s->setSliderEnabled(false);
    QVERIFY(!s->Enabled());
    QCOMPARE(s->grab().toImage(), before); // no disabled look for the property
    SignalLog log(s);
    press(s, {150, 6});
    drag(s, {20, 6});
    release(s, {20, 6});
    QCOMPARE(s->Value(), 0);
    // With the property off, neither the press nor the drag moves the value or raises MouseDown or
    // MouseUp, yet the release inside still raises Click.
    QCOMPARE(log.take(), QString("Click"));
}

void RuxSliderTest::rejectedValueChangesNothing() {
    QWidget host;
    ruxSlider* s = km::createMainSlider(4, &host);
    host.show();
    // A successful setter's status converts to true.
    QVERIFY(s->setValue(5));
    SignalLog log(s);
    const QImage before = s->grab().toImage();
    const km::SliderStatus st = s->setValue(16);
    // 16 is outside -15..15, so code 380 comes back and value, picture and signals stay as they
    // were.
    QCOMPARE(st.code, 380);
    QCOMPARE(s->Value(), 5);
    QCOMPARE(s->grab().toImage(), before);
    QCOMPARE(log.take(), QString());
    // Moving either bound to the other's end is refused with the same code, keeping the value 5.
    QCOMPARE(s->setMin(15).code, 380);
    QCOMPARE(s->setMax(-15).code, 380);
    QCOMPARE(s->Value(), 5);
    QCOMPARE(log.take(), QString());
}

void RuxSliderTest::releaseHandlerMayMoveTheThumb() {
    // The clothing sliders snap the value back in their release handler.
    QWidget host;
    ruxSlider* s = km::createMainSlider(1, &host);
    host.show();
    QObject::connect(s, &ruxSlider::MouseUp, [s] {
        if (s->Value() < -10)
            s->setValue(-10);
    });
    press(s, {72, 6});
    // The left edge goes to 64 - 51.2 = 12.8, which maps to exactly -12.
    drag(s, {72 - 12 * 128 / 30.0, 6});
    QCOMPARE(s->Value(), -12);
    release(s, {20, 6});
    // The release at x 20 keeps -12; the handler then sets -10, whose left edge is 5 x 128 / 30.
    QCOMPARE(s->Value(), -10);
    QVERIFY(qAbs(s->model().thumbLeft() - 5 * 128 / 30.0) < 1e-9);
    // The thumb redrawn by the handler's setValue shows in the widget's picture.
    QCOMPARE(s->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             surfaceImage(s));
}

void RuxSliderTest::toolkitDisabledLooksGreyAndTakesNoInput() {
    QWidget host;
    ruxSlider* s = km::createMainSlider(3, &host);
    host.show();
    SignalLog log(s);
    s->setEnabled(false);
    const QImage grey = s->grab().toImage();
    // Every 7th pixel along row 6 has equal red, green and blue, that is grey.
    for (int x = 0; x < grey.width(); x += 7) {
        const QColor c = grey.pixelColor(x, 6);
        QCOMPARE(c.red(), c.green());
        QCOMPARE(c.green(), c.blue());
    }
    // A click at a spot that would move an enabled slider changes nothing and emits nothing.
    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(150, 6));
    QCOMPARE(s->Value(), 0);
    QCOMPARE(log.take(), QString());
    s->setEnabled(true);
    // Enabling again brings back exactly the model's surface.
    QCOMPARE(s->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             surfaceImage(s));
}

void RuxSliderTest::fourInstancesScreenshot() {
    // A panel in the main window's blues with the four sliders in their arrangement.
    QWidget panel;
    // Positions, sizes and values below are chosen so all four sliders fit inside the 260 x 250
    // panel.
    panel.setFixedSize(260, 250);
    panel.setAutoFillBackground(true);
    QPalette pal = panel.palette();
    pal.setColor(QPalette::Window, QColor(51, 123, 176));
    panel.setPalette(pal);
    ruxSlider* s[4];
    for (int i = 0; i < 4; ++i)
        s[i] = km::createMainSlider(i + 1, &panel);
    s[0]->move(40, 14);
    s[1]->move(14, 36);
    s[2]->move(40, 224);
    s[3]->move(230, 22);
    QVERIFY(s[0]->setValue(5));
    QVERIFY(s[1]->setValue(-8));
    QVERIFY(s[2]->setValue(15));
    QVERIFY(s[3]->setValue(3));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    const QImage shot = panel.grab().toImage();
    // Both screenshots go to the temporary folder; the 4x copy is enlarged without smoothing.
    QVERIFY(shot.save(QDir::temp().filePath("kesmori_sliders.png")));
    QVERIFY(shot.scaled(shot.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                .save(QDir::temp().filePath("kesmori_sliders_x4.png")));
    // Each slider's area of the panel equals its own surface, so nothing of the panel shows
    // through it.
    for (ruxSlider* one : s) {
        const QImage part =
            shot.copy(one->geometry()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(part, surfaceImage(one));
    }
}

// QTEST_MAIN makes the QApplication the widgets need and runs every private slot above.
QTEST_MAIN(RuxSliderTest)
#include "rux_slider_uitest.moc"
