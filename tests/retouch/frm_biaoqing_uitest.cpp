// The expressions window on the main window: each picture button warps the visible canvas,
// "还原" gives back exactly the recomposed portrait, also in the sketch look.
#include <QLabel>
#include <QPushButton>

#include "app/canvas_view.h"
#include "app/frmzjm.h"
#include "app/window_fixture.h"
#include "retouch/expression.h"
#include "retouch/frm_biaoqing.h"
#include "retouch/sketch.h"

using namespace km;
using namespace km::test;
using km::ui::Frmzjm;

namespace {

// The main window with a composed portrait on its canvas.
std::unique_ptr<Frmzjm> makeWindow(const TempDir& dir) {
    // makeMainWindow builds the main window over the temporary folder; huaban_hecheng1 is called
    // next so that every test starts from a composed portrait on the canvas.
    auto w = makeMainWindow(dir);
    w->huaban_hecheng1();
    return w;
}

// Finds a button by object name anywhere under w. When no button matches, it warns with the name,
// so a failing check can be traced, and returns null.
QPushButton* button(QWidget* w, const char* name) {
    auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
    if (!b)
        qWarning("no button %s", name);
    return b;
}

// copy() detaches the result from the view's own buffer, so a later repaint cannot change an image
// that is already held for a comparison.
QImage shown(Frmzjm& w) {
    return w.canvasView()->image().copy();
}

} // namespace

// QtTest runs each private slot as one test. A slot ending in _data supplies the rows for the slot
// of the same name.
class FrmBIAOQINGTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void effectsPageOpensTheWindowWithItsControls();
    void eachButtonAppliesItsExpression_data();
    void eachButtonAppliesItsExpression();
    void restoreGivesBackTheRecomposedPortrait();
    void restoreInTheSketchLookGivesBackTheSketch();
};

void FrmBIAOQINGTest::effectsPageOpensTheWindowWithItsControls() {
    TempDir dir;
    auto w = makeWindow(dir);
    clickCommand(*w, "zjmcd11(3)");
    QWidget* win = w->toolWindow("FrmBIAOQING");
    QVERIFY(win && win->isVisible());
    QVERIFY(qobject_cast<ui::FrmBIAOQING*>(win));
    // Pairs each label's object name with the caption it must show.
    const struct {
        const char* name;
        const char* caption;
    } labels[] = {
        {"Label2(0)", "喜悦"}, {"Label2(1)", "生气"}, {"Label2(2)", "悲伤"}, {"Label2(3)", "忧愁"}};
    for (const auto& l : labels) {
        auto* label = win->findChild<QLabel*>(QString::fromLatin1(l.name));
        QVERIFY2(label, l.name);
        QCOMPARE(label->text(), QString::fromUtf8(l.caption));
    }
    // The four picture buttons must each exist and carry an icon.
    for (const char* b : {"Command2", "Command3", "Command4", "Command5"})
        QVERIFY2(button(win, b) && !button(win, b)->icon().isNull(), b);
    QCOMPARE(button(win, "Command6")->text(), QStringLiteral("还原"));
    QCOMPARE(button(win, "Command1")->text(), QStringLiteral("关闭"));
    QTest::mouseClick(button(win, "Command1"), Qt::LeftButton);
    // QTRY_VERIFY keeps polling the event loop, so this also passes when the window goes away only
    // after the click has been handled.
    QTRY_VERIFY(!w->toolWindow("FrmBIAOQING"));
    // The effects menu's first item opens it again, modeless and owned by the main window.
    clickCommand(*w, "Imgcd41(0)");
    win = w->toolWindow("FrmBIAOQING");
    QVERIFY(win && win->isVisible());
    QCOMPARE(win->parentWidget(), w.get());
    QCOMPARE(win->windowModality(), Qt::NonModal);
}

void FrmBIAOQINGTest::eachButtonAppliesItsExpression_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expression");
    // Each row pairs a button with the Expression it must apply. The enum is stored as an int and
    // turned back into an Expression in the test.
    QTest::newRow("joy") << "Command2" << int(Expression::Joy);
    QTest::newRow("anger") << "Command3" << int(Expression::Anger);
    QTest::newRow("sadness") << "Command4" << int(Expression::Sadness);
    QTest::newRow("worry") << "Command5" << int(Expression::Worry);
}

void FrmBIAOQINGTest::eachButtonAppliesItsExpression() {
    QFETCH(QString, name);
    QFETCH(int, expression);
    TempDir dir;
    auto w = makeWindow(dir);
    // The history's top is kept so the test can show afterwards that an expression adds no
    // snapshot.
    const int history = w->studio().history().top();
    Canvas expected = w->studio().canvas();
    // The expected result applies the same expression to a copy of the canvas taken before any
    // click.
    applyExpression(expected, Expression(expression));
    // Checks that the expression really changes the picture, so the equalities below cannot pass
    // just because nothing happened.
    QVERIFY(expected.Pichuaban.persistent != w->studio().canvas().Pichuaban.persistent);

    clickCommand(*w, "zjmcd11(3)");
    QWidget* win = w->toolWindow("FrmBIAOQING");
    QTest::mouseClick(button(win, name.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(w->studio().canvas().Pichuaban.persistent, expected.Pichuaban.persistent);
    // The mirror's working raster must follow the new persistent one.
    QCOMPARE(w->studio().canvas().Pichuaban1.working, expected.Pichuaban.persistent);
    QCOMPARE(shown(*w), ui::toImage(expected.Pichuaban.persistent));
    QCOMPARE(w->studio().history().top(), history); // no snapshot
}

void FrmBIAOQINGTest::restoreGivesBackTheRecomposedPortrait() {
    TempDir dir;
    auto w = makeWindow(dir);
    // The portrait is saved before any expression, as the target for the restore.
    const Raster composed = w->studio().canvas().Pichuaban.persistent;
    clickCommand(*w, "zjmcd11(3)");
    QWidget* win = w->toolWindow("FrmBIAOQING");
    QTest::mouseClick(button(win, "Command2"), Qt::LeftButton);
    // A second click stacks the expression, so the restore must go back to the composed portrait
    // and not to the state after one click.
    QTest::mouseClick(button(win, "Command2"), Qt::LeftButton);
    QVERIFY(w->studio().canvas().Pichuaban.persistent != composed);
    QTest::mouseClick(button(win, "Command6"), Qt::LeftButton);
    QCOMPARE(w->studio().canvas().Pichuaban.persistent, composed);
    QCOMPARE(shown(*w), ui::toImage(composed));
}

void FrmBIAOQINGTest::restoreInTheSketchLookGivesBackTheSketch() {
    TempDir dir;
    auto w = makeWindow(dir);
    // toggleLook switches to the sketch look, so the restore must give back the sketch, not the
    // colour portrait.
    w->toggleLook();
    QVERIFY(w->studio().portrait().sketchMode);
    const Raster sketch = w->studio().canvas().Pichuaban.persistent;
    clickCommand(*w, "zjmcd11(3)");
    QWidget* win = w->toolWindow("FrmBIAOQING");
    QTest::mouseClick(button(win, "Command3"), Qt::LeftButton);
    const Raster angry = w->studio().canvas().Pichuaban.persistent;
    QVERIFY(angry != sketch);
    // The expression worked on the grey sketch: the warped pixels stay grey.
    for (int y = 160; y < 320; ++y)
        for (int x = 100; x < 280; ++x) {
            const Pixel p = angry.at(x, y);
            // Every pixel in rows 160 to 319 and columns 100 to 279 must have equal red, green and
            // blue.
            QVERIFY(pixelR(p) == pixelG(p) && pixelG(p) == pixelB(p));
        }
    QTest::mouseClick(button(win, "Command6"), Qt::LeftButton);
    QCOMPARE(w->studio().canvas().Pichuaban.persistent, sketch);
}

// The moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(FrmBIAOQINGTest)
#include "frm_biaoqing_uitest.moc"
