// The main window as a user on a real desktop meets it: hover pictures that go out when the
// pointer leaves them, the quick-slot strip beside the notes panel, the question before a slot
// is overwritten, status messages that give way to the next action, and a window that fits a
// small screen by scrolling.
#include <QCursor>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>

#include "app/frmzjm.h"
#include "app/window_fixture.h"
#include "platform/dirlist.h"
#include "platform/ini.h"

using namespace km;
using namespace km::test;
using km::ui::Frmzjm;
using km::ui::ImageControl;

namespace {

ImageControl* control(Frmzjm& w, const QString& name) {
    auto* c = w.findChild<ImageControl*>(name);
    if (!c)
        qWarning("no control %s", qPrintable(name));
    return c;
}

void leave(QWidget* w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// Press and release through the window, where the desktop delivers them.
void clickThroughWindow(Frmzjm& w, QWidget* target, Qt::MouseButton button) {
    const QPoint at = target->mapTo(&w, target->rect().center());
    QTest::mousePress(w.windowHandle(), button, {}, at);
    QTest::mouseRelease(w.windowHandle(), button, {}, at);
}

// Answers the next modal question with the button captioned answer; records its text.
void answerNextQuestion(const QString& answer, QString* asked) {
    QTimer::singleShot(0, [answer, asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        *asked = box->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == answer)
                b->click();
    });
}

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void highlightGoesWhenPointerLeaves_data();
    void highlightGoesWhenPointerLeaves();
    void slotStripKeepsClearOfNotesPanel();
    void slotOverwriteAsksFirst_data();
    void slotOverwriteAsksFirst();
    void statusGivesWayToNextAction();
    void fittingSize_data();
    void fittingSize();
    void smallScreenScrollsToEveryControl();
};

void DesktopTest::highlightGoesWhenPointerLeaves_data() {
    QTest::addColumn<QString>("base");      // the picture the pointer moves over
    QTest::addColumn<QString>("hover");     // the picture that shows
    QTest::addColumn<QString>("leaveFrom"); // base or hover
    QTest::addColumn<bool>("pointerStays"); // the pointer is still over the hover picture
    QTest::addColumn<bool>("current");      // the hover picture marks the current category
    QTest::addColumn<bool>("lit");          // expected after the leave
    // A quick sweep: the move reached the base only, and the leave comes from there.
    QTest::newRow("page tab, quick sweep") << "zjmcd1(1)"
                                           << "zjmcd11(1)"
                                           << "base" << false << false << false;
    QTest::newRow("page tab") << "zjmcd1(2)"
                              << "zjmcd11(2)"
                              << "hover" << false << false << false;
    QTest::newRow("random face") << "sdhx"
                                 << "sdhx1"
                                 << "hover" << false << false << false;
    QTest::newRow("help, quick sweep") << "Imgbangzhu"
                                       << "Imgbangzhu1"
                                       << "base" << false << false << false;
    QTest::newRow("file menu item") << "Imgcd(0)"
                                    << "Imgcd01(0)"
                                    << "hover" << false << false << false;
    QTest::newRow("other category") << "wuguan(4)"
                                    << "Imgbz"
                                    << "hover" << false << false << false;
    QTest::newRow("current category") << "wuguan(4)"
                                      << "Imgbz"
                                      << "hover" << false << true << true;
    QTest::newRow("slot picture, quick sweep") << "bchx(3)"
                                               << "bchxdt(3)"
                                               << "base" << false << false << false;
    QTest::newRow("slot picture") << "bchx(3)"
                                  << "bchxdt(3)"
                                  << "hover" << false << false << false;
    // The hover picture covering its base makes the base report a leave: it must stay.
    QTest::newRow("covered base") << "sdhx"
                                  << "sdhx1"
                                  << "base" << true << false << true;
    QTest::newRow("covered slot") << "bchx(3)"
                                  << "bchxdt(3)"
                                  << "base" << true << false << true;
}

void DesktopTest::highlightGoesWhenPointerLeaves() {
    QFETCH(QString, base);
    QFETCH(QString, hover);
    QFETCH(QString, leaveFrom);
    QFETCH(bool, pointerStays);
    QFETCH(bool, current);
    QFETCH(bool, lit);
    TempDir dir;
    auto w = makeMainWindow(dir, 5);
    // The file menu's commands are inactive until their windows exist; give this one an action.
    if (ui::PictureCommand* cmd = w->command(hover); cmd && !cmd->isActive())
        cmd->setAction([](Qt::MouseButton) {});
    if (current)
        w->setCurrentCategory(Category::Nose);
    ImageControl* picture = control(*w, hover);
    hoverOver(control(*w, base));
    QVERIFY(picture->isVisible());
    const QPoint away = w->mapToGlobal(QPoint(2, 736));
    QCursor::setPos(pointerStays ? picture->mapToGlobal(picture->rect().center()) : away);
    leave(control(*w, leaveFrom == "base" ? base : hover));
    QCOMPARE(picture->isVisible(), lit);
}

void DesktopTest::slotStripKeepsClearOfNotesPanel() {
    TempDir dir;
    auto w = makeMainWindow(dir, 5);
    const QRect notes = w->findChild<QWidget*>("Fragjbz")->geometry();
    for (int i = 1; i <= 10; ++i) {
        const QRect small = control(*w, QStringLiteral("bchx(%1)").arg(i))->geometry();
        const QRect large = control(*w, QStringLiteral("bchxdt(%1)").arg(i))->geometry();
        QCOMPARE(small, QRect(14 + (i - 1) * 70, 651, 60, 75));
        // The large picture covers its small one and stays clear of the panel, with a gap.
        QVERIFY2(large.contains(small), qPrintable(QString::number(i)));
        QVERIFY2(large.right() + 8 < notes.left(), qPrintable(QString::number(i)));
        QVERIFY2(small.right() + 8 < notes.left(), qPrintable(QString::number(i)));
    }
}

void DesktopTest::slotOverwriteAsksFirst_data() {
    QTest::addColumn<bool>("holds");     // the slot holds a portrait before the click
    QTest::addColumn<QString>("answer"); // the button pressed, "" when no question is expected
    QTest::addColumn<bool>("saved");
    QTest::newRow("empty slot: saved without a question") << false << "" << true;
    QTest::newRow("full slot, cancelled") << true << "取消" << false;
    QTest::newRow("full slot, overwritten") << true << "覆盖" << true;
}

void DesktopTest::slotOverwriteAsksFirst() {
    QFETCH(bool, holds);
    QFETCH(QString, answer);
    QFETCH(bool, saved);
    TempDir dir;
    auto w = makeMainWindow(dir, 5);
    const std::string store = dir.path() + "/ziyuan/qelvix.ini";
    const std::string thumb = dir.path() + "/hx/hx7.bmp";
    if (holds)
        QVERIFY(iniWrite(store, "hx7", "faxingname", "ze09.mmp"));
    writeFileBytes(thumb, "old thumbnail");
    const std::string storeBefore = readFileBytes(store);
    clickCommand(*w, "sdhx1");

    // A question where none belongs is cancelled and then fails the comparison below.
    QString asked;
    answerNextQuestion(answer.isEmpty() ? QStringLiteral("取消") : answer, &asked);
    ImageControl* large = control(*w, "bchxdt(7)");
    hoverOver(control(*w, "bchx(7)"));
    QTest::mouseClick(large, Qt::RightButton);

    QCOMPARE(asked,
             answer.isEmpty() ? QString() : QStringLiteral("快速存取 7 中已有画像，要覆盖吗？"));
    QCOMPARE(readFileBytes(thumb) != "old thumbnail", saved);
    QCOMPARE(readFileBytes(store) != storeBefore, saved);
    if (saved)
        QCOMPARE(iniRead(store, "hx7", "faxingname", ""),
                 fileNamePart(w->studio().portrait().slots.faxingname));
}

void DesktopTest::statusGivesWayToNextAction() {
    TempDir dir;
    auto w = makeMainWindow(dir, 5);
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    hoverOver(control(*w, "bchx(4)"));
    clickThroughWindow(*w, control(*w, "bchxdt(4)"), Qt::RightButton);
    QVERIFY2(w->statusText().contains("快速存取 4"), qPrintable(w->statusText()));
    auto* line = w->findChild<QLabel*>("statusLine");
    QVERIFY(line->text().contains("快速存取 4"));

    // Loading another slot reports nothing of its own: the old message must not stay.
    hoverOver(control(*w, "bchx(5)"));
    iniWrite(dir.path() + "/ziyuan/qelvix.ini", "hx5", "faxingname", "ze03.mmp");
    clickThroughWindow(*w, control(*w, "bchxdt(5)"), Qt::LeftButton);
    QVERIFY2(!w->statusText().contains("快速存取 4"), qPrintable(w->statusText()));
    QVERIFY(!line->text().contains("快速存取 4"));
    QCOMPARE(fileNamePart(w->studio().portrait().slots.faxingname), std::string("ze03.mmp"));
}

void DesktopTest::fittingSize_data() {
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("expected");
    // The window is 1024 x 740; a desktop frame takes 16 x 48 around it, a scroll bar 15.
    QTest::newRow("full HD") << QSize(1920, 1040) << QSize(1024, 740);
    QTest::newRow("just fits") << QSize(1040, 788) << QSize(1024, 740);
    QTest::newRow("1366 x 768: a vertical bar") << QSize(1366, 768) << QSize(1039, 720);
    QTest::newRow("1366 x 768 at scale 2: both bars") << QSize(683, 384) << QSize(667, 336);
    QTest::newRow("narrow: a horizontal bar") << QSize(1000, 900) << QSize(984, 755);
    QTest::newRow("the vertical bar needs the horizontal one")
        << QSize(1050, 780) << QSize(1034, 732);
}

void DesktopTest::fittingSize() {
    QFETCH(QSize, available);
    QFETCH(QSize, expected);
    QCOMPARE(Frmzjm::fittingSize(QSize(1024, 740), available, 15), expected);
}

void DesktopTest::smallScreenScrollsToEveryControl() {
    TempDir dir;
    auto w = makeMainWindow(dir, 5);
    const QSize available = w->screen()->availableGeometry().size();
    if (Frmzjm::fittingSize(QSize(1024, 740), available, 15) == QSize(1024, 740))
        QSKIP("the test screen holds the whole window");
    // The window fits the screen and its controls sit in the scrolled area.
    QVERIFY(w->width() <= available.width() && w->height() <= available.height());
    auto* area = w->findChild<QScrollArea*>("FrmzjmScroll");
    QVERIFY(area);
    QCOMPARE(area->widget(), w->content());
    QCOMPARE(w->content()->size(), QSize(1024, 740));
    // Every corner of the surface can be scrolled into view.
    for (const char* name : {"Imgtuichu1", "bchx(1)", "bchx(10)", "Imgbangzhu", "Pichuaban"}) {
        QWidget* c = w->findChild<QWidget*>(name);
        QVERIFY2(c && w->content()->isAncestorOf(c), name);
        area->ensureWidgetVisible(c, 0, 0);
        const QRect shown(c->mapTo(area->viewport(), QPoint(0, 0)), c->size());
        QVERIFY2(area->viewport()->rect().intersects(shown), name);
    }
    // The bare surface still resets hover pictures like the window's background.
    hoverOver(control(*w, "sdhx"));
    QVERIFY(w->command("sdhx1")->highlight()->isVisible());
    hoverOver(w->content(), QPoint(690, 590));
    QVERIFY(!w->command("sdhx1")->highlight()->isVisible());
}

QTEST_MAIN(DesktopTest)
#include "desktop_uitest.moc"
