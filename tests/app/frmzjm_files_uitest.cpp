// The file menu, the open-portrait dialog FrmDKWJ and the photo adjustment window Frmbj,
// driven through their controls.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <filesystem>

#include "app/canvas_view.h"
#include "app/frmzjm.h"
#include "app/frmzjm_files.h"
#include "app/window_fixture.h"
#include "photo/frm_bj.h"
#include "platform/bmp.h"
#include "platform/dirlist.h"
#include "platform/ini.h"
#include "platform/picture_file.h"
#include "store/frm_dkwj.h"
#include "store/portrait_files.h"

using namespace km;
using namespace km::test;
using km::ui::FileCommands;
using km::ui::Frmbj;
using km::ui::FrmDKWJ;
using km::ui::Frmzjm;

namespace {

// Looks up a child control of type T by object name. When none matches it logs the name and
// returns null, so a broken lookup is named in the log before the caller uses the result.
template <class T = QWidget> T* named(QWidget& w, const QString& name) {
    T* c = w.findChild<T*>(name);
    if (!c)
        qWarning("no control %s", qPrintable(name));
    return c;
}

// Clicks file-menu item Imgcd01(item) and returns the dialog that the window's file commands now
// hold. As the first test checks, item 0 lists templates in xtmb, item 2 lists templates in user,
// and item 3 lists pictures in user.
FrmDKWJ* openFromMenu(Frmzjm& w, int item) {
    clickCommand(w, QStringLiteral("Imgcd01(%1)").arg(item));
    return fileCommands(w)->openDialog();
}

// Returns the texts of the File1 list in display order, so tests can compare both the filtering
// and the ordering against one exact list.
QStringList listed(FrmDKWJ& d) {
    QStringList names;
    auto* files = named<QListWidget>(d, "File1");
    for (int i = 0; i < files->count(); ++i)
        names << files->item(i)->text();
    return names;
}

// Selects a file by clicking the centre of its row in the list's viewport, so the dialog reacts
// through the same mouse path as a user click. A failed QVERIFY2 here returns from this helper
// only, but the failure is still recorded against the running test.
void clickFile(FrmDKWJ& d, const QString& name) {
    auto* files = named<QListWidget>(d, "File1");
    const QList<QListWidgetItem*> items = files->findItems(name, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(name));
    const QRect r = files->visualItemRect(items.first());
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, r.center());
}

// The save dialog's answers, and what was asked.
struct Answers {
    // name is the path the save prompt returns, and an empty name acts as a cancel. filter is the
    // filter reported as chosen, and it decides which format a bitmap is saved in.
    QString name, filter;
    // The answer given when the commands ask whether an existing file may be replaced.
    bool replace = false;
    // asked records one "title|filters" entry per save prompt, replaceAsked records each path the
    // commands asked to replace, and errors records each error text shown.
    QStringList asked, replaceAsked, errors;
    // Replaces the three prompts on the window's FileCommands. The lambdas capture this, so the
    // Answers object must outlive every command run after install.
    void install(Frmzjm& w) {
        FileCommands* f = fileCommands(w);
        f->askSaveName = [this](const QString& title, const QString& filters, QString& chosen) {
            asked << title + "|" + filters;
            chosen = filter;
            return name;
        };
        f->confirmReplace = [this](const QString& path) {
            replaceAsked << path;
            return replace;
        };
        f->showError = [this](const QString& text) { errors << text; };
    }
};

} // namespace

class FilesTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void menuOpensTheDialogInEachMode();
    void previewShowsTheCompanionOrStaysBlank();
    void confirmOpensTheSelectedTemplate();
    void driveChangeMovesTheFolderAndClearsTheSelection();
    void saveTemplateAddsTheExtensionAndAsksBeforeReplacing();
    void saveBitmapOffersPng();
    void newPortraitEmptiesTheCanvas();
    void importOpensThePhotoWindow();
    void photoWindowControls();
    void eraserStampsThePartialClearMarkUntilTheWindowCloses();
};

// The folder contents tell the modes apart. Templates are matched by extension in any letter case,
// so a.MB counts and c.bmp and d.mbt do not. Pictures include jpg, bmp and png but not gif or mb.
// Each file holds only "x", so selection is by extension, not content.
void FilesTest::menuOpensTheDialogInEachMode() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    for (const char* f : {"b.mb", "a.MB", "c.bmp", "d.mbt"})
        writeFileBytes(dir.path() + "/xtmb/" + f, "x");
    for (const char* f : {"p.JPG", "q.bmp", "r.png", "s.mb", "t.gif"})
        writeFileBytes(dir.path() + "/user/" + f, "x");

    FrmDKWJ* d = openFromMenu(*w, 0);
    QVERIFY(d && d->isVisible());
    QCOMPARE(d->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(d->folder(), QString::fromStdString(dir.path() + "/xtmb"));
    // The listing is sorted without regard to case: a.MB comes before b.mb.
    QCOMPARE(listed(*d), (QStringList{"a.MB", "b.mb"}));
    QVERIFY(named(*d, "Command1")->isVisible());
    QVERIFY(!named(*d, "Command2")->isVisible());
    QVERIFY(d->selectedPath().isEmpty());

    // Reopening from the menu reuses the same dialog pointer and switches its folder, its list and
    // which confirm button is visible.
    QCOMPARE(openFromMenu(*w, 3), d); // the same window, set up afresh
    QCOMPARE(d->folder(), QString::fromStdString(dir.path() + "/user"));
    QCOMPARE(listed(*d), (QStringList{"p.JPG", "q.bmp", "r.png"}));
    QVERIFY(!named(*d, "Command1")->isVisible());
    QVERIFY(named(*d, "Command2")->isVisible());

    openFromMenu(*w, 2);
    QCOMPARE(listed(*d), QStringList{"s.mb"});
    // Command3 closes the dialog. QTRY_VERIFY keeps processing events until the held pointer
    // clears or the timeout passes.
    QTest::mouseClick(named(*d, "Command3"), Qt::LeftButton);
    QTRY_VERIFY(!fileCommands(*w)->openDialog());
}

// a.mb is written by saveTemplate together with its companion files, so selecting it gives a
// preview. b.mb is written by hand with no b.mbt beside it, so the preview stays empty and the
// status line names the missing file.
void FilesTest::previewShowsTheCompanionOrStaysBlank() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    clickCommand(*w, "sdhx1");
    QVERIFY(saveTemplate(w->studio(), dir.path() + "/user/a.mb").ok());
    writeFileBytes(dir.path() + "/user/b.mb", "[hx]\r\n");
    FrmDKWJ* d = openFromMenu(*w, 2);
    auto* preview = named<QLabel>(*d, "yuxian");
    clickFile(*d, "a.mb");
    QCOMPARE(d->selectedPath(), QString::fromStdString(dir.path() + "/user/a.mb"));
    QVERIFY(!preview->pixmap().isNull());
    // The preview shows the template's canvas picture (scaled to fit).
    const QImage shown = preview->pixmap().toImage();
    const QImage canvas = w->canvasView()->image();
    // Integer division by 16 compares red values in bands of 16, which tolerates the scaling: 200
    // and 207 both give 12. The preview's bottom-centre pixel is matched against canvas point
    // (190, 470), near the bottom middle of the 380 × 480 canvas.
    QCOMPARE(QColor(shown.pixel(shown.width() / 2, shown.height() - 2)).red() / 16,
             QColor(canvas.pixel(190, 470)).red() / 16);
    clickFile(*d, "b.mb");
    QVERIFY(preview->pixmap().isNull());
    QVERIFY(w->statusText().contains("b.mbt"));
}

// Three random faces are made, and the first two are saved as one.mb and two.mb. The filter field
// is then changed by hand, to show that opening a template keeps the filters and replaces only the
// slots and the picture.
void FilesTest::confirmOpensTheSelectedTemplate() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    Studio& s = w->studio();
    clickCommand(*w, "sdhx1");
    const Slots first = s.portrait().slots;
    const QImage firstCanvas = w->canvasView()->image().copy();
    QVERIFY(saveTemplate(s, dir.path() + "/user/one.mb").ok());
    clickCommand(*w, "sdhx1");
    QVERIFY(saveTemplate(s, dir.path() + "/user/two.mb").ok());
    clickCommand(*w, "sdhx1");
    s.portrait().filters.biziFilter1 = "p";
    const int before = s.history().position();

    FrmDKWJ* d = openFromMenu(*w, 2);
    // With no file selected, confirming adds no history step.
    QTest::mouseClick(named(*d, "Command1"), Qt::LeftButton); // nothing selected
    QCOMPARE(s.history().position(), before);
    clickFile(*d, "two.mb");
    QTest::mouseClick(named(*d, "Command1"), Qt::LeftButton);
    clickFile(*d, "one.mb");
    QTest::mouseClick(named(*d, "Command1"), Qt::LeftButton);
    QVERIFY(d->isVisible());
    // Each confirmed template adds exactly one snapshot, and the dialog stays open between them.
    QCOMPARE(s.history().position(), before + 2);
    QCOMPARE(s.portrait().slots, first);
    QCOMPARE(w->canvasView()->image(), firstCanvas);
    QCOMPARE(s.portrait().filters.biziFilter1, std::string("p"));
    // Undo returns to the first template opened.
    clickCommand(*w, "Imgchexiao1");
    QVERIFY(w->canvasView()->image() != firstCanvas);
}

// Drive1 has three entries: index 0 goes to "/" and index 2 goes to the root of the test's folder.
// Any drive change drops the selected file.
void FilesTest::driveChangeMovesTheFolderAndClearsTheSelection() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    writeFileBytes(dir.path() + "/user/a.mb", "[hx]\r\n");
    FrmDKWJ* d = openFromMenu(*w, 2);
    clickFile(*d, "a.mb");
    QVERIFY(!d->selectedPath().isEmpty());
    auto* drives = named<QComboBox>(*d, "Drive1");
    QCOMPARE(drives->count(), 3);
    d->Drive1_Change(0);
    QCOMPARE(d->folder(), QStringLiteral("/"));
    QVERIFY(d->selectedPath().isEmpty());
    // Dir1 reaches the folders below: activating one enters it.
    auto* dirs = named<QListWidget>(*d, "Dir1");
    // Dir1 rows carry their full path under Qt::UserRole, so the /tmp row is found by that data
    // rather than by its visible text.
    QListWidgetItem* tmp = nullptr;
    for (int i = 0; i < dirs->count(); ++i)
        if (dirs->item(i)->data(Qt::UserRole).toString() == QStringLiteral("/tmp"))
            tmp = dirs->item(i);
    QVERIFY(tmp);
    // The activation signal is emitted directly, which is what a double-click or Enter would
    // deliver to the dialog.
    Q_EMIT dirs->itemActivated(tmp);
    QCOMPARE(d->folder(), QStringLiteral("/tmp"));
    d->Drive1_Change(2);
    QCOMPARE(d->folder(), QString::fromStdString(dir.path()));
}

// Item 1 asks for a template name with the .mb filter. An empty answer writes nothing. A bare name
// gets .mb appended and produces four files. Replacing asks once, using the .mb path, and a
// refusal writes none of the four.
void FilesTest::saveTemplateAddsTheExtensionAndAsksBeforeReplacing() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    clickCommand(*w, "sdhx1");
    Answers a;
    a.install(*w);
    const std::string base = dir.path() + "/user/face";

    clickCommand(*w, "Imgcd01(1)"); // cancelled
    QCOMPARE(a.asked, QStringList{"请输入一个要保存模版的名字|模版文件(*.mb)"});
    QVERIFY(listFiles(dir.path() + "/user").empty());

    a.name = QString::fromStdString(base);
    clickCommand(*w, "Imgcd01(1)");
    QCOMPARE(listFiles(dir.path() + "/user"),
             (std::vector<std::string>{"face.mb", "face.mbb", "face.mbp", "face.mbt"}));
    QVERIFY(a.replaceAsked.isEmpty());
    // The .mb file is an ini file whose hx section holds the slot names, biziname among them.
    QCOMPARE(iniRead(base + ".mb", "hx", "biziname"), w->studio().portrait().slots.biziname);

    // Saving again over it asks first; a "no" leaves every file as it was.
    const std::string old = readFileBytes(base + ".mbt");
    clickCommand(*w, "sdhx1");
    clickCommand(*w, "Imgcd01(1)");
    QCOMPARE(a.replaceAsked, QStringList{QString::fromStdString(base + ".mb")});
    QCOMPARE(readFileBytes(base + ".mbt"), old);
    a.replace = true;
    clickCommand(*w, "Imgcd01(1)");
    QVERIFY(readFileBytes(base + ".mbt") != old);

    // A failed save says so, naming the file.
    QVERIFY(ensureFolder(dir.path() + "/user/busy.mbp"));
    a.name = QString::fromStdString(dir.path() + "/user/busy.mb");
    clickCommand(*w, "Imgcd01(1)");
    QCOMPARE(a.errors.size(), 1);
    QVERIFY2(a.errors.first().contains("busy.mbp"), qPrintable(a.errors.first()));
    QVERIFY(!fileExists(dir.path() + "/user/busy.mb"));
}

// Item 4 offers both bmp and png. The filter reported as chosen decides both the appended
// extension and the format written. What is saved is the persistent Pichuaban raster.
void FilesTest::saveBitmapOffersPng() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    clickCommand(*w, "sdhx1");
    Answers a;
    a.install(*w);
    a.name = QString::fromStdString(dir.path() + "/user/shot");
    a.filter = "PNG 图像(*.png)";
    clickCommand(*w, "Imgcd01(4)");
    QCOMPARE(a.asked, QStringList{"请输入一个要保存位图的名字|位图文件(*.bmp);;PNG 图像(*.png)"});
    Result<Raster> png = readPicture(dir.path() + "/user/shot.png");
    QVERIFY(png.ok());
    QCOMPARE(*png, w->studio().canvas().Pichuaban.persistent);
    // A PNG file starts with one byte followed by the letters "PNG", so bytes 1 to 3 confirm the
    // format.
    QCOMPARE(readFileBytes(dir.path() + "/user/shot.png").substr(1, 3), std::string("PNG"));
    a.filter = "位图文件(*.bmp)";
    clickCommand(*w, "Imgcd01(4)");
    QVERIFY(readBmp(dir.path() + "/user/shot.bmp").ok());
}

// Item 5 resets both Pichuaban layers to a white 380 × 480 raster and shows white on the view. The
// history position does not move, so the reset takes no snapshot.
void FilesTest::newPortraitEmptiesTheCanvas() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    clickCommand(*w, "sdhx1");
    const int position = w->studio().history().position();
    clickCommand(*w, "Imgcd01(5)");
    const Raster white(380, 480, makePixel(255, 255, 255));
    const Canvas& c = w->studio().canvas();
    QCOMPARE(c.Pichuaban.persistent, white);
    QCOMPARE(c.Pichuaban1.persistent, white);
    QCOMPARE(w->canvasView()->image().pixel(190, 240), QColor(255, 255, 255).rgb());
    QCOMPARE(w->studio().history().position(), position);
}

// Command2 opens the photo window only for a picture that loads. Nothing selected, or a truncated
// JPEG, opens no window, and the failure names the file on the status line. A 640 × 480 bitmap
// ends up 380 wide in the photo state, and the portrait slots stay untouched.
void FilesTest::importOpensThePhotoWindow() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    Raster wide(640, 480, makePixel(200, 0, 0));
    QVERIFY(writeBmp24(dir.path() + "/user/wide.bmp", wide).ok());
    writeFileBytes(dir.path() + "/user/broken.jpg", "\xFF\xD8\xFF nothing else");
    const Slots slots = w->studio().portrait().slots;
    FrmDKWJ* d = openFromMenu(*w, 3);

    QTest::mouseClick(named(*d, "Command2"), Qt::LeftButton); // nothing selected
    QVERIFY(!fileCommands(*w)->photoWindow());
    clickFile(*d, "broken.jpg");
    QTest::mouseClick(named(*d, "Command2"), Qt::LeftButton);
    QVERIFY(!fileCommands(*w)->photoWindow());
    QVERIFY(w->statusText().contains("broken.jpg"));

    clickFile(*d, "wide.bmp");
    QTest::mouseClick(named(*d, "Command2"), Qt::LeftButton);
    Frmbj* bj = fileCommands(*w)->photoWindow();
    QVERIFY(bj && bj->isVisible());
    // The photo window is a child of the open-file dialog, not of the main window.
    QCOMPARE(bj->parentWidget(), d);
    QCOMPARE(w->canvasView()->image().pixel(10, 10), QColor(200, 0, 0).rgb());
    QCOMPARE(w->studio().photo().photoImage.width(), 380);
    QCOMPARE(w->studio().portrait().slots, slots);
}

// The photo window drives the main window's four ovals Shape1 to Shape4, the brightness slider,
// the overlay button Command1, and the confirm button Command2. Reopening the same file reuses the
// same Frmbj.
void FilesTest::photoWindowControls() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    QVERIFY(
        writeBmp24(dir.path() + "/user/p.bmp", Raster(380, 480, makePixel(100, 100, 100))).ok());
    FrmDKWJ* d = openFromMenu(*w, 3);
    clickFile(*d, "p.bmp");
    QTest::mouseClick(named(*d, "Command2"), Qt::LeftButton);
    Frmbj* bj = fileCommands(*w)->photoWindow();
    QVERIFY(bj);
    QCOMPARE(named<QWidget>(*bj, "Frame1")->property("title").toString(),
             QStringLiteral("请按如下步骤调节图象"));

    // The ovals: shown and hidden, never in the way of the mouse.
    QWidget* shape1 = named(*w, "Shape1");
    QVERIFY(!shape1->isVisible());
    QTest::mouseClick(named(*bj, "Command5"), Qt::LeftButton);
    for (int i = 1; i <= 4; ++i)
        QVERIFY(named(*w, QStringLiteral("Shape%1").arg(i))->isVisible());
    QVERIFY(shape1->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The ovals pass mouse events through, so drawing on the canvas beneath them keeps working
    // while they are shown.
    QCOMPARE(shape1->geometry(), QRect(101, 75, 177, 273));
    QTest::mouseClick(named(*bj, "Command5"), Qt::LeftButton);
    QVERIFY(!shape1->isVisible());

    // A released brightness slider brightens the photograph by three levels a notch.
    QSlider* brightness = bj->slider(0);
    brightness->setValue(5);
    QTest::mouseRelease(brightness, Qt::LeftButton);
    // Five notches on a grey of 100 give 100 + 5 × 3 = 115 in each channel. QTRY_COMPARE lets
    // queued work finish, and the progress bar then reads 380.
    QTRY_COMPARE(w->studio().canvas().Picbeijing.persistent.at(3, 3), makePixel(115, 115, 115));
    QCOMPARE(bj->progress()->value(), 380);

    // The overlay is missing in this folder: a message, the layer untouched.
    const Raster rgb = w->studio().canvas().PicRGB.persistent;
    QTest::mouseClick(named(*bj, "Command1"), Qt::LeftButton);
    QVERIFY(w->statusText().contains("00.mmp"));
    QCOMPARE(w->studio().canvas().PicRGB.persistent, rgb);

    // Closing from the title bar hides the ovals too.
    QTest::mouseClick(named(*bj, "Command5"), Qt::LeftButton);
    QVERIFY(shape1->isVisible());
    bj->close();
    QVERIFY(!shape1->isVisible());
    QVERIFY(!w->studio().photo().ovalsVisible);

    // "确定" fixes the canvas into the photo surface and closes.
    clickFile(*d, "p.bmp");
    QTest::mouseClick(named(*d, "Command2"), Qt::LeftButton);
    // Reopening returns the same photo window object, which is shown again.
    QCOMPARE(fileCommands(*w)->photoWindow(), bj);
    QVERIFY(bj->isVisible());
    QTest::mouseClick(named(*bj, "Command5"), Qt::LeftButton);
    w->recompose();
    QTest::mouseClick(named(*bj, "Command2"), Qt::LeftButton);
    QVERIFY(!shape1->isVisible());
    // After a recomposition, confirming copies the composite into the Picbeijing surface, hides
    // the ovals and hides the window.
    QCOMPARE(w->studio().canvas().Picbeijing.persistent, w->studio().canvas().Pichuaban.persistent);
    QVERIFY(!bj->isVisible());
}

// Both mark files are 51 × 51, with a red colour image and a fully white template. Command3 turns
// the eraser on and selects 12.mmp from baheng as the mark's colour file.
void FilesTest::eraserStampsThePartialClearMarkUntilTheWindowCloses() {
    TempDir dir;
    auto w = makeMainWindow(dir);
    writeSolidMmp(dir.path() + "/baheng/12.mmp", 51, 51, makePixel(250, 10, 10));
    writeSolidMmp(dir.path() + "/baheng/12p.mmp", 51, 51, makePixel(255, 255, 255));
    QVERIFY(writeBmp24(dir.path() + "/user/p.bmp", Raster(380, 480, makePixel(90, 90, 90))).ok());
    FrmDKWJ* d = openFromMenu(*w, 3);
    clickFile(*d, "p.bmp");
    QTest::mouseClick(named(*d, "Command2"), Qt::LeftButton);
    Frmbj* bj = fileCommands(*w)->photoWindow();
    QVERIFY(bj);
    QTest::mouseClick(named(*bj, "Command3"), Qt::LeftButton);
    QVERIFY(fileCommands(*w)->eraserActive());
    QCOMPARE(w->studio().decoration().mark.colourFile, dir.path() + "/baheng/12.mmp");

    // A click stamps the mark with its anchor (25, 25) under the pointer, and recomposes.
    const QImage before = w->canvasView()->image().copy();
    QTest::mouseClick(w->canvasView(), Qt::LeftButton, {}, QPoint(100, 100));
    const Canvas& c = w->studio().canvas();
    // With anchor (25, 25), a click at (100, 100) covers 75 to 125 on each axis, so (76, 76) gets
    // full alpha and (74, 74) stays 0.
    QCOMPARE(c.PicRGB.persistent.at(100, 100), makePixel(250, 10, 10));
    QCOMPARE(pixelR(c.PicA.persistent.at(76, 76)), 255);
    QCOMPARE(pixelR(c.PicA.persistent.at(74, 74)), 0);
    QVERIFY(w->canvasView()->image() != before);
    QCOMPARE(w->canvasView()->image(), ui::toImage(c.Pichuaban.persistent));
    QCOMPARE(w->studio().decoration().n, 1);

    // Closing the photo window ends the eraser. A later click at (300, 300) stamps nothing, and
    // the mark count stays at 1.
    bj->close();
    QVERIFY(!fileCommands(*w)->eraserActive());
    QTest::mouseClick(w->canvasView(), Qt::LeftButton, {}, QPoint(300, 300));
    QCOMPARE(pixelR(c.PicA.persistent.at(300, 300)), 0);
    QCOMPARE(w->studio().decoration().n, 1);
}

QTEST_MAIN(FilesTest)
#include "frmzjm_files_uitest.moc"
