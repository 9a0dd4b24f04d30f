/*
 * Drives the FrmTZSD witness-description window, whose tabs of grouped radio options set
 * conditions on a Studio's portrait, using mouse clicks placed as an operator would make them. The
 * layout is checked against the shared conditionTabs and conditionGroups tables. Choices are
 * judged by their effect on portrait filters, flags and slots, the history position, the canvas,
 * and what FakeHost logs. init writes a red 300 x 120 woman's clothing image into the generated
 * library before building the studio, and cleanup deletes the windows before the studio.
 */
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "app/window_fixture.h"
#include "compose/browser_window_host.h"
#include "compose/frm_tzsd.h"

using namespace km;
using km::ui::FrmTZSD;

namespace {

using test::FakeHost;
using test::HostLog;

// On the indicator, which a radio button always takes as a hit.
void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
}

} // namespace

class FrmTZSDTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDir> dir_;
    std::unique_ptr<Studio> studio_;
    HostLog log_;

    // No category setup is needed: the window is ready after show, and WA_DeleteOnClose lets a
    // closed window delete itself.
    FrmTZSD* open() {
        auto* w = new FrmTZSD(*studio_, std::make_unique<FakeHost>(log_));
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    }
    QRadioButton* opt(FrmTZSD* w, const char* name) {
        // Object names such as Optbizi2(0) are Latin-1, and a missing option aborts the run.
        auto* o = w->findChild<QRadioButton*>(QString::fromLatin1(name));
        if (!o)
            qFatal("no option %s", name);
        return o;
    }
    // Shows the option's tab, then clicks it as the operator would.
    void choose(FrmTZSD* w, const char* name) {
        QRadioButton* o = opt(w, name);
        // The tab whose page contains the option is made current first, so the option is shown
        // when it is clicked.
        for (int t = 0; t < w->tabs()->count(); ++t)
            if (w->tabs()->widget(t)->isAncestorOf(o))
                w->tabs()->setCurrentIndex(t);
        click(o);
    }

  private Q_SLOTS:
    void init() {
        dir_ = std::make_unique<test::TempDir>();
        test::makeWindowLibrary(dir_->path());
        // Solid red, so the woman's clothing can be found on the canvas by colour.
        test::writeSolidMmp(dir_->path() + "/fuzhuang/w002.mmp", 300, 120, makePixel(200, 0, 0));
        studio_ =
            std::make_unique<Studio>(AppFolder(dir_->path()), std::make_unique<SeededRandom>(3));
        QVERIFY(studio_->CHUSHI_MOBAN().ok());
        log_ = HostLog{};
    }
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets())
            delete w;
        studio_.reset();
        dir_.reset();
    }

    void everyTabGroupAndCaption() {
        FrmTZSD* w = open();
        QCOMPARE(w->findChild<QLabel*>("Label1")->text(),
                 QString("请根据目击者的描述，选择相应的相貌特征"));
        QCOMPARE(w->tabs()->objectName(), QString("SSTab1"));
        QCOMPARE(w->tabs()->count(), 8);
        // Tab captions are compared against conditionTabs decoded as UTF-8.
        for (int t = 0; t < 8; ++t)
            QCOMPARE(w->tabs()->tabText(t),
                     QString::fromUtf8(conditionTabs()[std::size_t(t)].data()));
        int options = 0;
        for (const ConditionGroupSpec& g : conditionGroups()) {
            QGroupBox* frame = w->frame(g.id);
            QCOMPARE(frame->title(), QString::fromUtf8(g.frame.data(), qsizetype(g.frame.size())));
            // Each group's frame must sit on the tab its spec names.
            QVERIFY(w->tabs()->widget(g.tab)->isAncestorOf(frame));
            for (int i = 0; i < int(g.captions.size()); ++i) {
                QRadioButton* o = w->option(g.id, i);
                // Each option is named after its group with the index in parentheses, for example
                // Optbizi2(1).
                QCOMPARE(o->objectName(),
                         QString("%1(%2)")
                             .arg(QString::fromUtf8(g.name.data(), qsizetype(g.name.size())))
                             .arg(i));
                const auto cap = g.captions[std::size_t(i)];
                QCOMPARE(o->text(), QString::fromUtf8(cap.data(), qsizetype(cap.size())));
                QVERIFY(!o->isChecked());
                ++options;
            }
        }
        // Sixteen groups with 89 options in all, every one unchecked on opening.
        QCOMPARE(options, 2 + 3 + 9 + 3 + 3 + 9 + 3 + 7 + 3 + 12 + 3 + 10 + 3 + 10 + 7 + 2);
        QCOMPARE(w->findChild<QPushButton*>("Command1")->text(), QString("清除全部条件"));
        QCOMPARE(w->findChild<QPushButton*>("Command2")->text(), QString("退出"));
    }

    void noseShapeRedrawsUnderItsLetter() {
        FrmTZSD* w = open();
        choose(w, "Optbizi2(0)"); // "普通鼻" p: the library has no such nose
        QCOMPARE(studio_->portrait().filters.biziFilter1, std::string("p"));
        QVERIFY(opt(w, "Optbizi2(0)")->isChecked());
        // A shape option takes one snapshot and sets the filter letter even when no nose matches
        // it.
        QCOMPARE(studio_->history().position(), 1);
        choose(w, "Optbizi2(1)");
        QVERIFY(!opt(w, "Optbizi2(0)")->isChecked());
        QVERIFY(opt(w, "Optbizi2(1)")->isChecked());
        // Only a lower bound is checked: at least one reported change per choice.
        QVERIFY(log_.changed >= 2);
    }

    void womanFixesBeardAndClothing() {
        FrmTZSD* w = open();
        choose(w, "Optjiben1(1)"); // "女"
        const Portrait& p = studio_->portrait();
        QVERIFY(p.woman);
        QVERIFY(p.keep[5]);
        QCOMPARE(p.slots.huziname, studio_->app().file("huzi", "000.mmp"));
        QCOMPARE(p.slots.fuzhuangname, studio_->app().file("fuzhuang", "w002.mmp"));
        // A woman disables the Opthuzi2 frame, and choosing the man enables it again.
        QVERIFY(!w->frame(ConditionGroup::Opthuzi2)->isEnabled());
        QCOMPARE(studio_->history().position(), 1);
        QVERIFY(log_.keep >= 1);
        // The woman's clothing is drawn: (190, 400) lies in the clothing at (-10, 300).
        QCOMPARE(studio_->canvas().Pichuaban.persistent.at(190, 400), makePixel(200, 0, 0));
        choose(w, "Optjiben1(0)"); // "男"
        QVERIFY(!studio_->portrait().woman);
        QVERIFY(w->frame(ConditionGroup::Opthuzi2)->isEnabled());
        // Options within a group are exclusive, so choosing the man unchecks the woman.
        QVERIFY(opt(w, "Optjiben1(0)")->isChecked());
        QVERIFY(!opt(w, "Optjiben1(1)")->isChecked());
    }

    void lightEyebrowsGreyOutTheShapes() {
        FrmTZSD* w = open();
        // A shape is chosen first so the light option can be seen to uncheck it.
        choose(w, "Optmeimao2(2)");
        choose(w, "Optmeimao1(2)"); // "浅淡眉"
        QVERIFY(!opt(w, "Optmeimao2(2)")->isChecked());
        // Light eyebrows disable the shape options, and Optmeimao1(1) enables them again.
        QVERIFY(!opt(w, "Optmeimao2(0)")->isEnabled());
        QVERIFY(opt(w, "Optmeimao1(2)")->isChecked());
        choose(w, "Optmeimao1(1)");
        QVERIFY(opt(w, "Optmeimao2(0)")->isEnabled());
    }

    void sizeOptionTakesNoSnapshot() {
        FrmTZSD* w = open();
        choose(w, "Optbizi1(0)"); // "大鼻子"
        // A size option writes a width of 10 without adding a snapshot.
        QCOMPARE(int(studio_->portrait().slots.biziWidth), 10);
        QCOMPARE(studio_->history().position(), 0);
    }

    void clearAllAndClose() {
        QPointer<FrmTZSD> w = open();
        choose(w, "Optjiben1(1)");
        choose(w, "Optyj1(2)");
        choose(w, "Optyj2(3)");
        const int snapshots = studio_->history().position();
        // Command1 clears the eye conditions, resetting the filter to empty and the width to 0,
        // without a snapshot. It leaves the sex option checked and the portrait a woman.
        click(w->findChild<QPushButton*>("Command1"));
        QCOMPARE(studio_->history().position(), snapshots);
        QVERIFY(opt(w, "Optjiben1(1)")->isChecked());
        QVERIFY(!opt(w, "Optyj1(2)")->isChecked());
        QVERIFY(!opt(w, "Optyj2(3)")->isChecked());
        QCOMPARE(studio_->portrait().filters.yjFilter1, std::string());
        QCOMPARE(int(studio_->portrait().slots.yjWidthz), 0);
        QVERIFY(studio_->portrait().woman);
        click(w->findChild<QPushButton*>("Command2"));
        // Command2 closes the window, which then deletes itself.
        QTRY_VERIFY(w.isNull());
        // Reopened: nothing selected, the woman's portrait stays.
        FrmTZSD* again = open();
        // A new window starts with nothing checked even though the portrait still holds the woman.
        QVERIFY(!opt(again, "Optjiben1(1)")->isChecked());
        QVERIFY(studio_->portrait().woman);
    }

    void screenshots() {
        FrmTZSD* w = open();
        const QString dir = QDir::tempPath() + "/kesmori-browser-shots";
        QDir().mkpath(dir);
        // Some options are chosen so the pictures show checked and disabled states.
        choose(w, "Optjiben1(0)");
        choose(w, "Optmeimao1(2)");
        choose(w, "Opthuzi1(1)");
        for (int t = 0; t < w->tabs()->count(); ++t) {
            w->tabs()->setCurrentIndex(t);
            // One picture per tab, named by the tab's index.
            QVERIFY(w->grab().save(QString("%1/frmtzsd-%2.png").arg(dir).arg(t)));
        }
    }
};

QTEST_MAIN(FrmTZSDTest)
#include "frm_tzsd_uitest.moc"
