// kesmori-render --sheet: each layout to a PDF through the print window's painting code, the
// portraits where the layout puts them.
#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

#include "app/window_fixture.h"
#include "platform/bmp.h"
#include "print/pdf_check.h"
#include "support/fixtures.h"

using namespace km;
using namespace km::test;

class RenderSheetTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void sheetsPutThePortraitInEveryFrame_data();
    void sheetsPutThePortraitInEveryFrame();
};

// Each row gives the --sheet word passed to the program and the Sheet value the test rebuilds in
// process.
void RenderSheetTest::sheetsPutThePortraitInEveryFrame_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("kind");
    QTest::newRow("single") << "single" << int(Sheet::Single);
    QTest::newRow("two") << "two" << int(Sheet::Two);
    QTest::newRow("four") << "four" << int(Sheet::Four);
    QTest::newRow("nine") << "nine" << int(Sheet::Nine);
}

void RenderSheetTest::sheetsPutThePortraitInEveryFrame() {
    QFETCH(QString, sheet);
    QFETCH(int, kind);
    TempDir dir;
    makeWindowLibrary(dir.path());
    // The render program sits in the parent of the test executable's folder.
    const QString render = QCoreApplication::applicationDirPath() + "/../kesmori-render";
    const QString bmp = QString::fromStdString(dir.file("p.bmp"));
    const QString pdf = QString::fromStdString(dir.file("p.pdf"));
    const QStringList app{"--app-folder", QString::fromStdString(dir.path()), "--initial",
                          "--expression", "joy"};
    // A BMP render with the same folder and expression arguments gives the exact portrait the PDF
    // frames should show.
    QCOMPARE(QProcess::execute(render, app + QStringList{"--out", bmp}), 0);
    // A CJK title, so the text check below goes through the PDF's font mapping.
    QCOMPARE(QProcess::execute(
                 render, app + QStringList{"--sheet", sheet, "--title", "协查通报", "--out", pdf}),
             0);
    Result<Raster> portrait = readBmp(bmp.toStdString());
    QVERIFY(portrait.ok());

    const int dpi = 100;
    const QImage page = rasterisePdf(pdf, dpi);
    // A4 at 100 dpi (pdftoppm rounds the height up or down).
    QCOMPARE(page.width(), 827);
    QVERIFY(qAbs(page.height() - 1169) <= 1);
    // The same layout rebuilt in process gives the frame positions to compare against the page.
    PrintLayout layout(*portrait);
    if (Sheet(kind) == Sheet::Two)
        layout.chooseTwo();
    else if (Sheet(kind) == Sheet::Four)
        layout.chooseFour();
    else if (Sheet(kind) == Sheet::Nine)
        layout.chooseNine();
    const PrintPlan plan = planPrint(layout);
    // The two-person sheet fills only frame 0 from the portrait, so its plan holds one picture.
    // The other sheets fill every frame.
    QCOMPARE(int(plan.pictures.size()), Sheet(kind) == Sheet::Two ? 1 : frameCount(Sheet(kind)));
    for (const PrintedPicture& f : plan.pictures) {
        const double d = frameDifference(page, dpi, f, *portrait);
        // A mean channel difference below 12 of 255 leaves room for resampling and compression on
        // the page.
        QVERIFY2(d < 12, qPrintable(QStringLiteral("frame %1 differs by %2").arg(f.frame).arg(d)));
    }
    // Only the single and two-person sheets print their texts.
    const bool texts = Sheet(kind) == Sheet::Single || Sheet(kind) == Sheet::Two;
    QCOMPARE(pdfText(pdf).contains(QStringLiteral("协查通报")), texts);
}

QTEST_MAIN(RenderSheetTest)
#include "render_sheet_uitest.moc"
