// A run from the splash window to the confirmed exit: start-up order, the start dialog, the
// exit dialog and the clean-up of the temporary folder.
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "app/canvas_view.h"
#include "app/choice_button.h"
#include "app/command_line.h"
#include "app/frmguanbi.h"
#include "app/frmkaishi.h"
#include "app/frmsplash.h"
#include "app/frmzjm.h"
#include "app/launch_options.h"
#include "app/window_fixture.h"
#include "platform/bmp.h"
#include "support/bmp_bytes.h"

using namespace km;
using namespace km::test;
using km::ui::ChoiceButton;
using km::ui::Frmzjm;

namespace fs = std::filesystem;

namespace {

// Starts a run: the splash, then its start button. Returns the main window.
Frmzjm* startRun(const TempDir& dir) {
    auto* splash = new ui::frmSplash(AppFolder(dir.path()), std::make_unique<SeededRandom>(3));
    splash->show();
    // The main window is taken before the click because the splash goes away once the run starts,
    // and it can no longer be reached through the splash after that.
    Frmzjm* main = splash->mainWindow();
    // Clicking Command1 is what shows the main window and its start dialog; before this click the
    // main window stays hidden.
    QTest::mouseClick(splash->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    return main;
}

// Gives a tool factory that builds a bare QWidget, so tests can open a named tool window and watch
// its lifetime without building its real contents.
Frmzjm::ToolFactory plainWindow() {
    return [](Frmzjm&) { return new QWidget; };
}

// Looks up a ChoiceButton by object name among all descendants of the dialog; Qt's findChild
// returns nullptr when no such button exists.
ChoiceButton* choice(QWidget* dialog, const char* name) {
    return dialog->findChild<ChoiceButton*>(name);
}

} // namespace

// Qt Test runs each private slot as one test case; a slot ending in _data fills the row table for
// the slot of the same name without the suffix.
class StartupTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void splashLoadsMainWindowHidden();
    void startShowsMainWindowThenStartDialog();
    void firstShowLoadsSlotThumbnails();
    void startDialogFreeWork();
    void startDialogAutomaticPortrait();
    void startDialogConditionsWindow();
    void startDialogHoverColours();
    void exitCancelledLeavesAutomaticStopped();
    void exitDeletesTemporaryFilesOnlyAndClosesInOrder();
    void exitWithEmptyTemporaryFolder();
    void closingMainWindowAsksFirst();
    void missingTemporaryFolderIsCreated();
    void launchOptions_data();
    void launchOptions();
    void helpAndVersion_data();
    void helpAndVersion();
};

void StartupTest::splashLoadsMainWindowHidden() {
    TempDir dir;
    makeWindowLibrary(dir.path());
    // No random source is passed here; the QPointer is used so the splash's deletion can be
    // checked, and with it the main window's.
    QPointer<ui::frmSplash> splash = new ui::frmSplash(AppFolder(dir.path()));
    QVERIFY(splash->findChild<QLabel*>("lblProductName"));
    QVERIFY(splash->findChild<QLabel*>("lblCompany"));
    QCOMPARE(splash->findChild<QPushButton*>("Command1")->text(), QStringLiteral("马上开始"));
    QPointer<Frmzjm> main = splash->mainWindow();
    QVERIFY(main);
    QVERIFY(!main->isVisible());
    // Closing the splash without starting takes the hidden main window with it.
    delete splash.data();
    // A QPointer turns null when its object is destroyed, so this proves the hidden main window
    // was deleted along with the splash.
    QVERIFY(!main);
}

void StartupTest::startShowsMainWindowThenStartDialog() {
    TempDir dir;
    makeWindowLibrary(dir.path());
    QPointer<Frmzjm> main = startRun(dir);
    QVERIFY(main->isVisible());
    QPointer<ui::frmkaishi> start = main->startDialog();
    QVERIFY(start && start->isVisible());
    QCOMPARE(start->objectName(), QStringLiteral("frmkaishi"));
    QCOMPARE(start->findChild<QLabel*>("Label1")->text(),
             QStringLiteral("你希望如何开始你的工作？"));
    QVERIFY(start->findChild<QLabel*>("Label2")->text().startsWith(QStringLiteral("欢迎您使用")));
    // The splash is removed some time after the click rather than during it, so the check is
    // retried until it holds or times out.
    QTRY_VERIFY(!main->window()->findChild<ui::frmSplash*>()); // splash gone
    // The first show loaded the initial template; the canvas stays white until a recomposition.
    QVERIFY(!main->studio().portrait().slots.faxingname.empty());
    // (190, 240) is the centre of the 380 x 480 canvas: 380 / 2 = 190 and 480 / 2 = 240.
    QCOMPARE(main->canvasView()->image().pixel(190, 240), qRgb(255, 255, 255));
    // Teardown deletes the window directly, because close() would open the exit dialog instead of
    // closing, as closingMainWindowAsksFirst shows.
    main->setAttribute(Qt::WA_DeleteOnClose, false);
    delete main.data();
}

void StartupTest::firstShowLoadsSlotThumbnails() {
    TempDir dir;
    makeWindowLibrary(dir.path());
    // Slot 3 has a thumbnail; the others are missing and shown empty, with a note.
    Raster red(380, 480, makePixel(200, 30, 30));
    // writeBmp24 reports success through ok(), and the test stops if the thumbnail could not be
    // written.
    QVERIFY(writeBmp24(dir.path() + "/hx/hx3.bmp", red).ok());
    // Slot 5: a header that claims 16384 x 16384 at one bit a pixel; slot 6: larger than the
    // canvas. Both are refused before anything is allocated and shown as empty slots.
    const std::string bomb = buildBmp({16384, 16384, 1, 0, 40, "", std::string(8, '\0'), {}});
    writeFileBytes(dir.path() + "/hx/hx5.bmp", bomb);
    // 381 is one pixel wider than the 380-pixel canvas, the smallest size that must be refused.
    QVERIFY(writeBmp24(dir.path() + "/hx/hx6.bmp", Raster(381, 480, makePixel(1, 2, 3))).ok());
    Frmzjm* main = startRun(dir);
    auto* small = main->findChild<ui::ImageControl*>("bchx(3)");
    // The small control bchx(3) and the large control bchxdt(3) must both show the same thumbnail
    // read from hx3.bmp.
    auto* large = main->findChild<ui::ImageControl*>("bchxdt(3)");
    QCOMPARE(small->picture().size(), QSize(380, 480));
    QCOMPARE(small->picture().toImage().pixel(10, 10), qRgb(200, 30, 30));
    QCOMPARE(large->picture().toImage().pixel(10, 10), qRgb(200, 30, 30));
    // A missing slot still gets a non-null picture: the empty placeholder, not a null pixmap.
    QVERIFY(!main->findChild<ui::ImageControl*>("bchx(4)")->picture().isNull());
    // Only missing files are named in the status note, so hx4.bmp appears and the readable hx3.bmp
    // does not.
    QVERIFY(main->statusText().contains("hx4.bmp"));
    QVERIFY(!main->statusText().contains("hx3.bmp"));
    QVERIFY(
        main->statusText().contains(QStringLiteral("快速存取缩略图无法读取：hx5.bmp、hx6.bmp")));
    const QImage empty = main->findChild<ui::ImageControl*>("bchx(4)")->picture().toImage();
    // Refused thumbnails fall back to the same empty placeholder as a missing one, so their sizes
    // match slot 4's.
    QCOMPARE(main->findChild<ui::ImageControl*>("bchx(5)")->picture().size(), empty.size());
    QCOMPARE(main->findChild<ui::ImageControl*>("bchx(6)")->picture().size(), empty.size());
    main->setAttribute(Qt::WA_DeleteOnClose, false);
    delete main;
}

void StartupTest::startDialogFreeWork() {
    TempDir dir;
    makeWindowLibrary(dir.path());
    Frmzjm* main = startRun(dir);
    QPointer<ui::frmkaishi> start = main->startDialog();
    // Command3 starts free work: the dialog closes and automatic mode stays off.
    QTest::mouseClick(choice(start, "Command3"), Qt::LeftButton);
    QTRY_VERIFY(!start);
    QVERIFY(!main->automaticRunning());
    main->setAttribute(Qt::WA_DeleteOnClose, false);
    delete main;
}

void StartupTest::startDialogAutomaticPortrait() {
    TempDir dir;
    makeWindowLibrary(dir.path());
    Frmzjm* main = startRun(dir);
    QPointer<ui::frmkaishi> start = main->startDialog();
    // Command2 starts automatic mode, which shows up here as timer2 running and the zdhx2 widget
    // visible.
    QTest::mouseClick(choice(start, "Command2"), Qt::LeftButton);
    QTRY_VERIFY(!start);
    QVERIFY(main->automaticRunning());
    QVERIFY(main->timer2()->isActive());
    QVERIFY(main->findChild<QWidget*>("zdhx2")->isVisible());
    // Automatic mode is stopped before the window is deleted, so the test ends with timer2
    // inactive.
    main->stopAutomatic();
    main->setAttribute(Qt::WA_DeleteOnClose, false);
    delete main;
}

void StartupTest::startDialogConditionsWindow() {
    TempDir dir;
    makeWindowLibrary(dir.path());
    Frmzjm* main = startRun(dir);
    QPointer<ui::frmkaishi> start = main->startDialog();
    // A click on a disabled button emits nothing, so the button must be enabled for this click to
    // test anything.
    QVERIFY(choice(start, "Command1")->isEnabled());
    QTest::mouseClick(choice(start, "Command1"), Qt::LeftButton);
    QTRY_VERIFY(!start);
    QWidget* conditions = main->toolWindow("FrmTZSD");
    QVERIFY(conditions && conditions->isVisible());
    // The conditions window is parented to the main window, so it is deleted with it, yet it still
    // shows as a top-level window of its own.
    QCOMPARE(conditions->parentWidget(), main);
    QVERIFY(conditions->isWindow());
    main->setAttribute(Qt::WA_DeleteOnClose, false);
    delete main;
}

void StartupTest::startDialogHoverColours() {
    TempDir dir;
    makeWindowLibrary(dir.path());
    Frmzjm* main = startRun(dir);
    ui::frmkaishi* start = main->startDialog();
    ChoiceButton* b2 = choice(start, "Command2");
    ChoiceButton* b3 = choice(start, "Command3");
    // Buttons rest at grey 224; hovering one turns it blue 130, 200, 240.
    QCOMPARE(b2->backColor(), QColor(224, 224, 224));
    hoverOver(b2);
    hoverOver(b3);
    // Moving from b2 onto b3 does not reset b2, so both stay highlighted until the pointer reaches
    // Label3, which resets both.
    QCOMPARE(b2->backColor(), QColor(130, 200, 240));
    QCOMPARE(b3->backColor(), QColor(130, 200, 240));
    hoverOver(start->findChild<QLabel*>("Label3"), QPoint(5, 5));
    QCOMPARE(b2->backColor(), QColor(224, 224, 224));
    QCOMPARE(b3->backColor(), QColor(224, 224, 224));
    main->setAttribute(Qt::WA_DeleteOnClose, false);
    delete main;
}

void StartupTest::exitCancelledLeavesAutomaticStopped() {
    TempDir dir;
    makeWindowLibrary(dir.path());
    Frmzjm* main = startRun(dir);
    // The start dialog is closed first, so automatic mode can be started directly and is not left
    // to the dialog's choice buttons.
    main->startDialog()->close();
    main->startAutomatic();
    // The exit button stops automatic mode before asking, and the three checks below show it is
    // fully stopped.
    clickCommand(*main, "Imgtuichu1");
    QVERIFY(!main->automaticRunning());
    QVERIFY(!main->timer2()->isActive());
    QVERIFY(!main->findChild<QWidget*>("zdhx2")->isVisible());
    QPointer<ui::frmguanbi> exit = main->exitDialog();
    QVERIFY(exit && exit->isVisible());
    QCOMPARE(exit->windowModality(), Qt::ApplicationModal);
    QCOMPARE(exit->findChild<QLabel*>("Label1")->text(),
             QStringLiteral("你确定要结束本次画像吗？"));
    // Command2 cancels: the dialog goes, the main window stays, and automatic mode is not resumed.
    QTest::mouseClick(choice(exit, "Command2"), Qt::LeftButton);
    QTRY_VERIFY(!exit);
    QVERIFY(main->isVisible());
    QVERIFY(!main->automaticRunning());
    QVERIFY(!main->findChild<QWidget*>("zdhx2")->isVisible());
    main->setAttribute(Qt::WA_DeleteOnClose, false);
    delete main;
}

void StartupTest::exitDeletesTemporaryFilesOnlyAndClosesInOrder() {
    TempDir dir;
    makeWindowLibrary(dir.path());
    // leftover.bmp sits at the top of temp/, keep.txt one folder deeper, and portrait.mb outside
    // temp/; only files at the top of temp/ are expected to be deleted.
    writeFileBytes(dir.path() + "/temp/leftover.bmp", "x");
    writeFileBytes(dir.path() + "/temp/sub/keep.txt", "kept");
    writeFileBytes(dir.path() + "/user/portrait.mb", "[hx]\r\n");
    Frmzjm* main = startRun(dir);
    // One click writes huifu1.ini (as missingTemporaryFolderIsCreated shows); a second click adds
    // huifu2.ini.
    clickCommand(*main, "sdhx1");
    clickCommand(*main, "sdhx1");
    QVERIFY(fs::exists(dir.path() + "/temp/huifu2.ini"));
    // Both tool windows are replaced by plain widgets and opened TK first, then TZSD, so the
    // destruction order can be checked against the opening order.
    main->setToolFactory("FrmTZSD", plainWindow());
    main->setToolFactory("FrmTK", plainWindow());
    main->openToolWindow("FrmTK");
    main->openToolWindow("FrmTZSD");

    QStringList order;
    // Each object's name is read when the watch is set up and copied into the slot, so the slot
    // records it without reading the object while it is being destroyed; order lives until the
    // test ends.
    auto watch = [&](QObject* o) {
        const QString name = o->objectName();
        connect(o, &QObject::destroyed, [&order, name] { order << name; });
    };
    for (QObject* o : {static_cast<QObject*>(main->toolWindow("FrmTK")),
                       static_cast<QObject*>(main->toolWindow("FrmTZSD")),
                       static_cast<QObject*>(main->startDialog()), static_cast<QObject*>(main)})
        watch(o);
    // Only a QPointer can tell when the main window has been deleted; the raw pointer would
    // dangle.
    QPointer<Frmzjm> alive = main;

    clickCommand(*main, "Imgtuichu1");
    ui::frmguanbi* exit = main->exitDialog();
    watch(exit);
    QLabel* question = exit->findChild<QLabel*>("Label1");
    QTest::mouseClick(choice(exit, "Command1"), Qt::LeftButton);
    // The dialog says what it does while the files go.
    QCOMPARE(question->text(), QStringLiteral("正在删除临时文件，请稍侯。。。。。"));
    QCOMPARE(exit->cursor().shape(), Qt::WaitCursor);
    QTRY_VERIFY(!alive);

    // Tool windows close in reverse of opening order, then the exit dialog, then the start dialog,
    // and the main window last.
    QCOMPARE(order, (QStringList{"FrmTZSD", "FrmTK", "frmguanbi", "frmkaishi", "Frmzjm"}));
    QVERIFY(!fs::exists(dir.path() + "/temp/huifu1.ini"));
    QVERIFY(!fs::exists(dir.path() + "/temp/huifu2.ini"));
    QVERIFY(!fs::exists(dir.path() + "/temp/leftover.bmp"));
    // The file in the subfolder, the user's file and the resource file all survive, so the
    // clean-up touches only files directly in temp/.
    QCOMPARE(readFileBytes(dir.path() + "/temp/sub/keep.txt"), std::string("kept"));
    QCOMPARE(readFileBytes(dir.path() + "/user/portrait.mb"), std::string("[hx]\r\n"));
    QVERIFY(fs::exists(dir.path() + "/ziyuan/qelvix.ini"));
}

void StartupTest::exitWithEmptyTemporaryFolder() {
    TempDir dir;
    makeWindowLibrary(dir.path());
    QPointer<Frmzjm> main = startRun(dir);
    clickCommand(*main, "Imgtuichu1");
    QTest::mouseClick(choice(main->exitDialog(), "Command1"), Qt::LeftButton);
    QTRY_VERIFY(!main);
    // The std::filesystem::is_empty overload without an error code throws when the path is
    // missing, so passing here also shows temp/ still exists.
    QVERIFY(fs::is_empty(dir.path() + "/temp"));
}

void StartupTest::closingMainWindowAsksFirst() {
    TempDir dir;
    makeWindowLibrary(dir.path());
    QPointer<Frmzjm> main = startRun(dir);
    clickCommand(*main, "sdhx1");
    // close() is intercepted: the window stays visible and the exit dialog opens, and huifu1.ini
    // survives until the exit is confirmed.
    main->close();
    QVERIFY(main && main->isVisible());
    QVERIFY(main->exitDialog() && main->exitDialog()->isVisible());
    QVERIFY(fs::exists(dir.path() + "/temp/huifu1.ini"));
    QTest::mouseClick(choice(main->exitDialog(), "Command1"), Qt::LeftButton);
    QTRY_VERIFY(!main);
    QVERIFY(!fs::exists(dir.path() + "/temp/huifu1.ini"));
}

void StartupTest::missingTemporaryFolderIsCreated() {
    TempDir dir;
    makeWindowLibrary(dir.path());
    // The temporary folder is removed before start-up to show that starting recreates it and that
    // later saves can write into it.
    fs::remove_all(dir.path() + "/temp");
    Frmzjm* main = startRun(dir);
    QVERIFY(fs::is_directory(dir.path() + "/temp"));
    clickCommand(*main, "sdhx1");
    QVERIFY(fs::exists(dir.path() + "/temp/huifu1.ini"));
    main->setAttribute(Qt::WA_DeleteOnClose, false);
    delete main;
}

void StartupTest::launchOptions_data() {
    // Folders below a temporary root: bin/ holds the program; "kesmori" may sit inside bin/,
    // beside it, be delivered as an installation's share/kesmori (used through the user's copy
    // in data/kesmori), or be nowhere. Expected "" means an error.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("layout"); // inside, beside, installed, none
    QTest::addColumn<QString>("expected");
    // probe is the expected startupProbe flag after resolving.
    QTest::addColumn<bool>("probe");
    QTest::newRow("next to the program") << QStringList{} << "inside"
                                         << "bin/kesmori" << false;
    QTest::newRow("beside bin/") << QStringList{} << "beside"
                                 << "kesmori" << false;
    QTest::newRow("installed") << QStringList{} << "installed"
                               << "data/kesmori" << false;
    // An explicit --app-folder wins even when an installed copy is available.
    QTest::newRow("given beats installed") << QStringList{"--app-folder", "@/own"} << "installed"
                                           << "own" << false;
    QTest::newRow("none") << QStringList{} << "none"
                          << "" << false;
    QTest::newRow("given") << QStringList{"--app-folder", "@/own"} << "none"
                           << "own" << false;
    QTest::newRow("given with =") << QStringList{"--app-folder=@/own"} << "inside"
                                  << "own" << false;
    // "@/gone" is never created, so a given folder that does not exist is an error.
    QTest::newRow("given but missing") << QStringList{"--app-folder", "@/gone"} << "inside"
                                       << "" << false;
    QTest::newRow("no value") << QStringList{"--app-folder"} << "inside"
                              << "" << false;
    QTest::newRow("empty value") << QStringList{"--app-folder="} << "inside"
                                 << "" << false;
    QTest::newRow("unknown option") << QStringList{"--fast"} << "inside"
                                    << "" << false;
    QTest::newRow("stray argument") << QStringList{"picture.bmp"} << "inside"
                                    << "" << false;
    QTest::newRow("probe") << QStringList{"--startup-probe"} << "inside"
                           << "bin/kesmori" << true;
}

void StartupTest::launchOptions() {
    QFETCH(QStringList, args);
    QFETCH(QString, layout);
    QFETCH(QString, expected);
    QFETCH(bool, probe);
    TempDir dir;
    const std::string root = dir.path();
    // bin/ and own/ are created for every row, so only the layout column decides where "kesmori"
    // exists.
    fs::create_directories(root + "/bin");
    fs::create_directories(root + "/own");
    if (layout == "inside")
        fs::create_directories(root + "/bin/kesmori");
    if (layout == "beside")
        fs::create_directories(root + "/kesmori");
    if (layout == "installed") {
        fs::create_directories(root + "/share/kesmori/ziyuan");
        writeFileBytes(root + "/share/kesmori/ziyuan/000.mmp", "delivered");
    }
    // The program name goes first, in the place argv[0] takes, so parseCommandLine sees only the
    // options after it.
    args.prepend(QStringLiteral("kesmori"));
    // "@" becomes the temporary root, so "@/own" turns into <root>/own.
    args.replaceInStrings(QStringLiteral("@"), QString::fromStdString(root));
    const ui::CommandLine cl = ui::parseCommandLine(args);
    LaunchOptions o = cl.options;
    // A parse error is copied into o.error, so the single check after resolving covers both parse
    // and resolve failures.
    if (cl.action == ui::CommandLine::Action::Error)
        o.error = cl.text.toStdString();
    else
        QCOMPARE(cl.action, ui::CommandLine::Action::Run);
    // The program folder is root/bin, and an installation's files are copied to root/data/kesmori.
    o = resolveAppFolder(o, root + "/bin", root + "/data/kesmori");
    if (expected.isEmpty()) {
        QVERIFY(!o.error.empty());
        return;
    }
    QVERIFY2(o.error.empty(), o.error.c_str());
    // Both paths are made canonical so different spellings of the same folder compare equal;
    // fs::canonical throws if a path does not exist.
    QCOMPARE(fs::canonical(o.appFolder), fs::canonical(root + "/" + expected.toStdString()));
    QCOMPARE(o.startupProbe, probe);
    // Only an installation is copied, and the copy holds the delivered files.
    QCOMPARE(fs::exists(root + "/data/kesmori/ziyuan/000.mmp"), expected == "data/kesmori");
}

void StartupTest::helpAndVersion_data() {
    QTest::addColumn<QString>("arg");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("mustContain");
    QTest::newRow("--help") << "--help" << int(ui::CommandLine::Action::Help) << "--app-folder";
    QTest::newRow("-h") << "-h" << int(ui::CommandLine::Action::Help) << "--version";
    // Adjacent string literals join, so the expected text is "kesmori " followed by the
    // KESMORI_VERSION macro.
    QTest::newRow("--version") << "--version" << int(ui::CommandLine::Action::Version)
                               << "kesmori " KESMORI_VERSION;
    QTest::newRow("-v") << "-v" << int(ui::CommandLine::Action::Version)
                        << "kesmori " KESMORI_VERSION;
    // For an unknown option, the error text must name the option itself.
    QTest::newRow("unknown") << "--colour" << int(ui::CommandLine::Action::Error) << "--colour";
}

void StartupTest::helpAndVersion() {
    QFETCH(QString, arg);
    QFETCH(int, action);
    QFETCH(QString, mustContain);
    const ui::CommandLine cl = ui::parseCommandLine({QStringLiteral("kesmori"), arg});
    QCOMPARE(int(cl.action), action);
    // On failure QVERIFY2 prints the whole text produced, not only the expected fragment.
    QVERIFY2(cl.text.contains(mustContain), qPrintable(cl.text));
}

QTEST_MAIN(StartupTest)
#include "startup_uitest.moc"
