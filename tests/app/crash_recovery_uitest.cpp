// Start-up after a crash: the question, and both answers.
#include <QTest>
#include <filesystem>

#include "app/frmzjm.h"
#include "app/window_fixture.h"
#include "compose/studio.h"

using namespace km;
using namespace km::test;
using km::ui::Frmzjm;

namespace {

// The crashed run: two random faces with their snapshots, and no exit clean-up.
std::vector<Slots> crashedRun(const TempDir& dir) {
    Studio s(AppFolder(dir.path()), std::make_unique<SeededRandom>(5));
    std::vector<Slots> steps;
    for (int i = 0; i < 2; ++i) {
        // A failed snapshot only warns; the step is still recorded.
        if (!s.randomFace())
            qWarning("snapshot failed");
        steps.push_back(s.portrait().slots);
    }
    return steps;
}

struct Started {
    std::unique_ptr<Frmzjm> window;
    int asked = 0;
};

std::unique_ptr<Started> start(const TempDir& dir, bool answer) {
    auto run = std::make_unique<Started>();
    run->window =
        std::make_unique<Frmzjm>(AppFolder(dir.path()), std::make_unique<SeededRandom>(7));
    // With delete-on-close off, closing the window cannot delete it, so the unique_ptr remains its
    // only owner.
    run->window->setAttribute(Qt::WA_DeleteOnClose, false);
    Started* r = run.get();
    // The lambda holds a raw pointer into the heap-allocated Started, whose address does not
    // change when the unique_ptr is returned, so the counter stays reachable for as long as the
    // window lives.
    run->window->setRecoveryQuestion([r, answer] {
        ++r->asked;
        return answer;
    });
    run->window->show();
    return run;
}

} // namespace

class CrashRecoveryTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void yesBringsBackTheLastPortraitWithItsHistory() {
        TempDir dir;
        makeWindowLibrary(dir.path());
        const std::vector<Slots> steps = crashedRun(dir);
        // Two distinct faces are needed, or the undo check below would pass trivially.
        QVERIFY(steps[0] != steps[1]);
        auto run = start(dir, true);
        QTRY_COMPARE(run->asked, 1);
        Studio& s = run->window->studio();
        QVERIFY(s.portrait().slots == steps[1]);
        // Position 2 means both crashed snapshots came back, so one undo lands on the first face.
        QCOMPARE(s.history().position(), 2);
        QVERIFY(run->window->findChild<QWidget*>("Imgchexiao1")->isEnabled());
        clickCommand(*run->window, "Imgchexiao1");
        QVERIFY(s.portrait().slots == steps[0]);
    }

    void noStartsAfreshAndClearsTheSnapshots() {
        TempDir dir;
        makeWindowLibrary(dir.path());
        const std::vector<Slots> steps = crashedRun(dir);
        auto run = start(dir, false);
        QTRY_COMPARE(run->asked, 1);
        Studio& s = run->window->studio();
        QVERIFY(s.portrait().slots != steps[1]);
        QCOMPARE(s.history().position(), 0);
        // Declining removes the crashed run's snapshot files as well as resetting the history.
        QVERIFY(!std::filesystem::exists(dir.path() + "/temp/huifu1.ini"));
        QVERIFY(!std::filesystem::exists(dir.path() + "/temp/huifu2.ini"));
    }

    void noQuestionAfterACleanExit() {
        TempDir dir;
        makeWindowLibrary(dir.path());
        auto run = start(dir, true);
        // Without a crashed run there is nothing to recover; the short wait lets the event loop
        // deliver any question that should not come.
        QTest::qWait(50);
        QCOMPARE(run->asked, 0);
        QCOMPARE(run->window->studio().history().position(), 0);
    }
};

QTEST_MAIN(CrashRecoveryTest)
#include "crash_recovery_uitest.moc"
