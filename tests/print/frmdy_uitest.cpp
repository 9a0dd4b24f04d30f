// The print window: controls and captions, layouts and their frames on screen, frames taking
// BMP and PNG portraits, caption files, and printing to a PDF file or a queue that fails.
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>

#include "app/frmzjm.h"
#include "app/window_fixture.h"
#include "platform/bmp.h"
#include "print/frmdy.h"
#include "support/fixtures.h"

using namespace km;
using namespace km::test;
using km::ui::Frmdy;

namespace {

// Every test portrait is 380 by 480 pixels of one colour, so a frame's centre pixel or any picture
// pixel shows which portrait it holds.
Raster portrait(Pixel p) {
    return Raster(380, 480, p);
}

// Finds a named control of type T and warns when none exists, so a failure names the missing
// control.
template <class T = QWidget> T* child(QWidget& w, const QString& name) {
    T* c = w.findChild<T*>(name);
    if (!c)
        qWarning("no control %s", qPrintable(name));
    return c;
}

// A window whose dialogs answer from a script.
struct Fixture {
    TempDir dir;
    // The window opens holding a red portrait as its canvas.
    Frmdy w{portrait(makePixel(200, 40, 40))};
    QStringList answers; // one path per file dialog, "" cancels
    QStringList titles;
    QStringList messages;
    Fixture() {
        // The fixture owns the window as a member, so Qt must not delete it when it closes.
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        // Each file dialog records its title and takes the next scripted answer; with no answers
        // left it returns an empty path, as a cancel does.
        w.setFileChooser([this](bool, const QString& title, const QString&) {
            titles << title;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
        w.setMessenger([this](const QString& m) { messages << m; });
        w.show();
    }
    QTextEdit* title() { return child<QTextEdit>(w, "RichTextBox1"); }
    QTextEdit* body() { return child<QTextEdit>(w, "RichTextBox2"); }
    void click(const char* name) {
        // Near the left edge: a radio button takes clicks only on its mark and caption.
        auto* b = child<QAbstractButton>(w, QString::fromLatin1(name));
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
};

// Renders the widget as it appears on screen and reads its middle pixel.
QColor centreColour(QWidget* frame) {
    return frame->grab().toImage().pixelColor(frame->width() / 2, frame->height() / 2);
}

} // namespace

// Drives the print window through its named controls; each test builds its own windows, so no
// state carries over between tests.
class FrmdyTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void controlsAndStateAtLoad();
    void layoutsShowTheirSheetAndFramesOnScreen_data();
    void layoutsShowTheirSheetAndFramesOnScreen();
    void framesTakeBmpAndPngPortraits();
    void captionsSaveAndLoadAsAPair();
    void aMissingCaptionHalfChangesNothing();
    void printsTheVisibleSheetToAPdfFile();
    void aFailedPrintIsReportedWithThePrinterName();
    void mainMenuOpensItModallyWithTheCanvas();
};

void FrmdyTest::controlsAndStateAtLoad() {
    Fixture f;
    // The window opens at 1024 by 768, with every button visible, enabled and unchecked, the
    // default captions in their boxes, and only the single-portrait sheet Piczhi1 shown.
    QCOMPARE(f.w.size(), QSize(1024, 768));
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"Command9", "两人常规格式"},
                   {"Command10", "三人常规格式"},
                   {"Command11", "四联平铺打印"},
                   {"Command12", "九联平铺打印"},
                   {"Command8", "添加文字"},
                   {"Command7", "去掉文字"},
                   {"Command1", "调出文字"},
                   {"Command2", "保存文字"},
                   {"Command3", "打印机设置"},
                   {"Command5", "打  印"},
                   {"Command4", "返回画像界面"},
                   {"Option1", "小"},
                   {"Option2", "中"},
                   {"Option3", "大"},
                   {"Option4", "特大（满幅）"}};
    for (const auto& b : buttons) {
        auto* c = child<QAbstractButton>(f.w, QString::fromLatin1(b.name));
        QVERIFY2(c, b.name);
        QCOMPARE(c->text(), QString::fromUtf8(b.caption));
        QVERIFY(c->isVisible() && c->isEnabled());
        QVERIFY(!c->isChecked());
    }
    QCOMPARE(child<QLabel>(f.w, "Label2")->text(), QStringLiteral("提示："));
    QCOMPARE(child<QLabel>(f.w, "Label1")->text(),
             QStringLiteral(
                 "    点击白纸上的方框，可输入预先保存好的画像。多个画框时，可以输入不同的画像。"));
    QCOMPARE(f.title()->toPlainText(), QStringLiteral("请在此输入标题"));
    QCOMPARE(f.title()->font().pointSize(), 16);
    QCOMPARE(f.title()->geometry(), QRect(236, 95, 337, 50));
    QCOMPARE(f.body()->toPlainText(), QStringLiteral("请在此输入文字内容"));
    QCOMPARE(f.body()->font().pointSize(), 9);
    QCOMPARE(f.body()->geometry(), QRect(232, 467, 408, 200));
    QVERIFY(f.title()->isVisible() && f.body()->isVisible());
    QWidget* sheet = child(f.w, "Piczhi1");
    QVERIFY(sheet->isVisible());
    QCOMPARE(sheet->geometry(), QRect(186, 42, 461, 650));
    for (const char* hidden : {"Piczhi2", "Piczhi3", "Piczhi4", "Piczhi5"})
        QVERIFY2(!child(f.w, hidden)->isVisible(), hidden);
    // Image1 holds the canvas.
    QCOMPARE(centreColour(child(f.w, "Image1")), QColor(200, 40, 40));
}

void FrmdyTest::layoutsShowTheirSheetAndFramesOnScreen_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QRect>("frameRect");
    QTest::addColumn<bool>("texts");
    QTest::addColumn<bool>("textButtons");
    // Each row names the control that picks a layout, the sheet that must then be the only one
    // shown, and one frame on it with its exact place. It also says whether the caption boxes show
    // and whether the add and remove text buttons are enabled.
    QTest::newRow("two") << "Command9"
                         << "Piczhi2"
                         << "Image2(1)" << QRect(245, 167, 140, 177) << true << true;
    QTest::newRow("three") << "Command10"
                           << "Piczhi3"
                           << "Image3(2)" << QRect(296, 163, 108, 136) << true << true;
    QTest::newRow("four") << "Command11"
                          << "Piczhi4"
                          << "Image4(3)" << QRect(61, 96, 140, 177) << false << false;
    QTest::newRow("nine") << "Command12"
                          << "Piczhi5"
                          << "Image5(8)" << QRect(312, 437, 108, 136) << false << false;
    QTest::newRow("small") << "Option1"
                           << "Piczhi1"
                           << "Image1" << QRect(167, 173, 117, 148) << true << true;
    // The full-page size hides the captions but still leaves the text buttons enabled.
    QTest::newRow("full page") << "Option4"
                               << "Piczhi1"
                               << "Image1" << QRect(47, 67, 369, 467) << false << true;
}

void FrmdyTest::layoutsShowTheirSheetAndFramesOnScreen() {
    QFETCH(QString, button);
    QFETCH(QString, sheet);
    QFETCH(QString, frame);
    QFETCH(QRect, frameRect);
    QFETCH(bool, texts);
    QFETCH(bool, textButtons);
    Fixture f;
    // click aims near the left edge, which works for push buttons and radio options alike.
    f.click(button.toLatin1().constData());
    for (int i = 1; i <= 5; ++i) {
        const QString name = QStringLiteral("Piczhi%1").arg(i);
        QCOMPARE(child(f.w, name)->isVisible(), name == sheet);
    }
    QWidget* fr = child(f.w, frame);
    QCOMPARE(fr->geometry(), frameRect);
    // The frame must sit on the sheet, so its geometry is relative to that sheet.
    QCOMPARE(fr->parentWidget()->objectName(), sheet);
    QCOMPARE(f.title()->isVisible(), texts);
    QCOMPARE(f.body()->isVisible(), texts);
    QCOMPARE(child<QPushButton>(f.w, "Command7")->isEnabled(), textButtons);
    QCOMPARE(child<QPushButton>(f.w, "Command8")->isEnabled(), textButtons);
    // A size option stays checked after it is chosen.
    if (button.startsWith(QLatin1String("Option")))
        QVERIFY(child<QRadioButton>(f.w, button)->isChecked());
}

void FrmdyTest::framesTakeBmpAndPngPortraits() {
    Fixture f;
    const std::string bmp = f.dir.file("a.bmp");
    QVERIFY(writeBmp24(bmp, portrait(makePixel(10, 200, 30))).ok());
    const QString png = QString::fromStdString(f.dir.file("b.png"));
    QImage blue(380, 480, QImage::Format_RGB32);
    blue.fill(QColor(20, 30, 220));
    QVERIFY(blue.save(png));
    // Starts with the BMP signature but holds no image, so loading it must fail.
    writeFileBytes(f.dir.file("broken.bmp"), "BM not really");

    f.click("Command10");
    // The answers are used in click order: frame 1 takes the BMP, frame 2 the PNG, then frame 1 is
    // offered the broken file and then a cancel.
    f.answers = {QString::fromStdString(bmp), png, QString::fromStdString(f.dir.file("broken.bmp")),
                 QString()};
    QTest::mouseClick(child(f.w, "Image3(1)"), Qt::LeftButton);
    QTest::mouseClick(child(f.w, "Image3(2)"), Qt::LeftButton);
    // The layout keeps each frame's picture; pixel (5, 5) shows which portrait it holds.
    QCOMPARE(f.w.layout().picture(Sheet::Three, 1).at(5, 5), makePixel(10, 200, 30));
    QCOMPARE(f.w.layout().picture(Sheet::Three, 2).at(5, 5), makePixel(20, 30, 220));
    QCOMPARE(centreColour(child(f.w, "Image3(1)")), QColor(10, 200, 30));
    QCOMPARE(centreColour(child(f.w, "Image3(2)")), QColor(20, 30, 220));
    // An unreadable file and a cancelled dialog leave the frame as it was.
    QTest::mouseClick(child(f.w, "Image3(1)"), Qt::LeftButton);
    // The broken file is reported once, by name; the later cancel adds no message.
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages[0].contains(QStringLiteral("broken.bmp")));
    QTest::mouseClick(child(f.w, "Image3(1)"), Qt::LeftButton);
    QCOMPARE(f.w.layout().picture(Sheet::Three, 1).at(5, 5), makePixel(10, 200, 30));
    QCOMPARE(f.messages.size(), 1);
    // Frame 0 took Image1's picture; the others kept theirs after another layout.
    QCOMPARE(f.w.layout().picture(Sheet::Three, 0).at(5, 5), makePixel(200, 40, 40));
    // Switching to four-up and back to three keeps frame 2's PNG.
    f.click("Command11");
    f.click("Command10");
    QCOMPARE(f.w.layout().picture(Sheet::Three, 2).at(5, 5), makePixel(20, 30, 220));
}

void FrmdyTest::captionsSaveAndLoadAsAPair() {
    Fixture f;
    const QString path = QString::fromStdString(f.dir.file("协查.rtf"));
    // Braces and a backslash are RTF's own special characters, so this title checks that they are
    // escaped on save and restored on load.
    f.title()->setPlainText(QStringLiteral("协查通报 {A}\\B"));
    f.body()->setPlainText(QStringLiteral("男，约三十岁\n身高 175 厘米"));
    f.answers = {path};
    f.click("Command2");
    QCOMPARE(f.titles.last(), QStringLiteral("请输入一个要保存文件的名字"));
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(QFileInfo::exists(path + "2"));
    QVERIFY(f.messages.isEmpty());

    f.title()->setPlainText(QStringLiteral("改过"));
    f.body()->setPlainText(QString());
    // Changing the title's font before loading checks that loading restores the stored 16 pt size.
    f.title()->setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 30));
    f.answers = {path};
    f.click("Command1");
    QCOMPARE(f.titles.last(), QStringLiteral("请选择到打开文件的名字"));
    QCOMPARE(f.title()->toPlainText(), QStringLiteral("协查通报 {A}\\B"));
    QCOMPARE(f.title()->font().pointSize(), 16);
    QCOMPARE(f.body()->toPlainText(), QStringLiteral("男，约三十岁\n身高 175 厘米"));
    QCOMPARE(f.body()->font().pointSize(), 9);

    // A cancelled save writes nothing.
    f.answers = {QString()};
    f.click("Command2");
    // Only the pair written earlier is in the folder.
    QCOMPARE(QDir(QString::fromStdString(f.dir.path())).entryList(QDir::Files).size(), 2);
}

void FrmdyTest::aMissingCaptionHalfChangesNothing() {
    Fixture f;
    const std::string path = f.dir.file("x.rtf");
    // Only the title file exists; its body partner, the same name with 2 appended, is missing.
    writeFileBytes(path, "{\\rtf1 only the title}");
    f.answers = {QString::fromStdString(path)};
    f.click("Command1");
    // Neither box changes when one half is missing, so a load is all or nothing.
    QCOMPARE(f.title()->toPlainText(), QStringLiteral("请在此输入标题"));
    QCOMPARE(f.body()->toPlainText(), QStringLiteral("请在此输入文字内容"));
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages[0].contains(QString::fromStdString(path + "2")));
}

void FrmdyTest::printsTheVisibleSheetToAPdfFile() {
    Fixture f;
    const QString pdf = QString::fromStdString(f.dir.file("sheet.pdf"));
    // Sends the print to a PDF file instead of a printer.
    f.w.printer().setOutputFormat(QPrinter::PdfFormat);
    f.w.printer().setOutputFileName(pdf);
    f.click("Command11");
    f.click("Command5");
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    // The four-up sheet embeds the portrait once and draws it in all four frames, so the PDF holds
    // a single image object.
    QCOMPARE(bytes.count("/Subtype /Image"), 1); // one picture, drawn four times
}

void FrmdyTest::aFailedPrintIsReportedWithThePrinterName() {
    Fixture f;
    // No printer chosen and no file: nothing is claimed.
    f.w.printer().setOutputFormat(QPrinter::PdfFormat);
    f.w.printer().setOutputFileName(QString());
    // Calls the button's handler directly to get its Status; each failure also sends one message.
    QVERIFY(!f.w.Command5_Click().ok());
    QCOMPARE(f.messages.size(), 1);
    // A file that cannot be written names the file.
    const QString bad = QString::fromStdString(f.dir.file("no/such/folder/x.pdf"));
    f.w.printer().setOutputFileName(bad);
    const Status s = f.w.Command5_Click();
    QVERIFY(!s.ok());
    QVERIFY2(QString::fromStdString(s.message).contains(bad), s.message.c_str());
    QCOMPARE(f.messages.size(), 2);
}

void FrmdyTest::mainMenuOpensItModallyWithTheCanvas() {
    TempDir dir;
    // Builds an app folder with what the main window needs, then opens the main window with a
    // generator seeded with 7.
    makeWindowLibrary(dir.path());
    ui::Frmzjm w(AppFolder(dir.path()), std::make_unique<SeededRandom>(7));
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.huaban_hecheng1();
    // Clicking the menu command zjmcd11(4) opens the print window as one of the main window's tool
    // windows.
    clickCommand(w, "zjmcd11(4)");
    auto* dy = qobject_cast<Frmdy*>(w.toolWindow("Frmdy"));
    QVERIFY(dy && dy->isVisible());
    QCOMPARE(dy->windowModality(), Qt::ApplicationModal);
    // The picture on the single-portrait sheet equals the canvas's persistent raster.
    QCOMPARE(dy->layout().picture(Sheet::Single, 0), w.studio().canvas().Pichuaban.persistent);
    // Command4 closes the print window; QTRY_VERIFY keeps processing events and retrying until the
    // window is gone or the wait times out.
    QTest::mouseClick(dy->findChild<QPushButton*>("Command4"), Qt::LeftButton);
    QTRY_VERIFY(!w.toolWindow("Frmdy"));
    // The menu command's highlight is hidden once the tool window has closed.
    QVERIFY(!w.command("zjmcd11(4)")->highlight()->isVisible());
}

QTEST_MAIN(FrmdyTest)
#include "frmdy_uitest.moc"
