// Printing end to end through a real CUPS server: the test starts a private cupsd with a PDF
// queue (cups-pdf), prints from the print window as the operator does, waits for the PDF the
// queue writes and reads it back: the portraits where the layout puts them, the Chinese title.
// A stopped or missing queue is reported with its name and leaves no job.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <unistd.h>

#include "print/cups_job.h"
#include "print/frmdy.h"
#include "print/pdf_check.h"

using namespace km;
using namespace km::test;
using km::ui::Frmdy;

namespace {

// The server script beside this file. __FILE__ may be relative to the build folder, which is
// the parent of the test's own folder.
QString serverScript() {
    // Uses the path as given when it is absolute or when no file exists at it relative to the
    // build folder; otherwise it takes the build-relative one. The script is then looked for in
    // that file's folder.
    const QString here = QStringLiteral(__FILE__);
    const QFileInfo direct(here);
    const QFileInfo fromBuild(QCoreApplication::applicationDirPath() + "/../" + here);
    const QFileInfo& source = direct.isAbsolute() || !fromBuild.exists() ? direct : fromBuild;
    return source.absoluteDir().filePath(QStringLiteral("cups_server.sh"));
}

// Runs a program for up to a minute and returns its standard output followed by its standard
// error; status, when given, gets the exit code, or -1 when the process did not exit normally.
QString run(const QString& program, const QStringList& args, int* status = nullptr) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (status)
        *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

} // namespace

// One cupsd serves all the test functions: initTestCase starts it and records its folder, queue
// and output folder, each test prints through that queue, and cleanupTestCase stops it and removes
// the folder.
class CupsPrintTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void fourUpPrintsEachPortraitInItsFrame();
    void titledSinglePagePrintsTheChineseTitle();
    void aStoppedQueueIsReportedAndGetsNoJob();
    void aMissingPrinterIsReportedByName();

  private:
    // Prints the window's sheet on the test queue; returns the PDF the queue wrote.
    QString printAndWait(Frmdy& w);
    // Lists the jobs still waiting on the test queue, one per line; an empty list means the queue
    // has nothing left to write.
    QStringList jobs();

    // Folder of the private server, name of the PDF queue, and folder where that queue writes its
    // PDFs, as reported by the server script.
    QString dir_, queue_, out_;
    QStringList messages_;
};

// The script prints key=value lines. dir, queue and out are required, and socket is exported as
// CUPS_SERVER so that later CUPS calls in this process reach the private server.
void CupsPrintTest::initTestCase() {
    QVERIFY2(geteuid() == 0, "the print test starts cupsd and needs root");
    int status = -1;
    const QString started =
        run(QStringLiteral("bash"), {serverScript(), QStringLiteral("start")}, &status);
    QVERIFY2(status == 0, qPrintable("cupsd did not start: " + started));
    for (const QString& line : started.split('\n')) {
        if (line.startsWith(QLatin1String("dir=")))
            dir_ = line.mid(4);
        else if (line.startsWith(QLatin1String("queue=")))
            queue_ = line.mid(6);
        else if (line.startsWith(QLatin1String("out=")))
            out_ = line.mid(4);
        else if (line.startsWith(QLatin1String("socket=")))
            qputenv("CUPS_SERVER", line.mid(7).toUtf8()); // before anything asks CUPS
    }
    QVERIFY(!dir_.isEmpty() && !queue_.isEmpty() && !out_.isEmpty());
}

void CupsPrintTest::cleanupTestCase() {
    if (dir_.isEmpty())
        return;
    int status = -1;
    const QString said =
        run(QStringLiteral("bash"), {serverScript(), QStringLiteral("stop"), dir_}, &status);
    QVERIFY2(status == 0, qPrintable(said));
    // The stop script must also delete the server's folder.
    QVERIFY(!QFileInfo::exists(dir_));
}

QStringList CupsPrintTest::jobs() {
    return run(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue_})
        .split('\n', Qt::SkipEmptyParts);
}

// Remembers which PDFs already exist, points the window's printer at the queue, and gives up at
// once if Qt did not accept the queue as a native printer. After clicking Command5 it polls every
// 200 ms, for up to 90 s, for a PDF not in the earlier list. It returns that PDF only once lpstat
// shows no job left.
QString CupsPrintTest::printAndWait(Frmdy& w) {
    const QStringList before = QDir(out_).entryList({"*.pdf"}, QDir::Files);
    w.printer().setPrinterName(queue_);
    if (w.printer().outputFormat() != QPrinter::NativeFormat ||
        w.printer().printerName() != queue_) {
        qWarning("Qt does not see the queue %s", qPrintable(queue_));
        return {};
    }
    QTest::mouseClick(w.findChild<QPushButton*>("Command5"), Qt::LeftButton);
    // Any message from the window means the print was reported as failed.
    if (!messages_.isEmpty()) {
        qWarning("print failed: %s", qPrintable(messages_.join('\n')));
        return {};
    }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 90000) {
        QStringList now = QDir(out_).entryList({"*.pdf"}, QDir::Files);
        for (const QString& f : before)
            now.removeAll(f);
        if (!now.isEmpty() && jobs().isEmpty()) // the queue has finished writing it
            return QDir(out_).filePath(now.front());
        QTest::qWait(200);
    }
    qWarning("no PDF after 90 s; jobs: %s", qPrintable(jobs().join('\n')));
    return {};
}

void CupsPrintTest::fourUpPrintsEachPortraitInItsFrame() {
    messages_.clear();
    const Raster portrait = quadrantPortrait();
    Frmdy w(portrait);
    w.setMessenger([this](const QString& m) { messages_ << m; });
    QTest::mouseClick(w.findChild<QPushButton*>("Command11"), Qt::LeftButton);
    const QString pdf = printAndWait(w);
    QVERIFY(!pdf.isEmpty());

    // At 100 dpi an A4 page is 8.27 by 11.69 inches, so 827 by 1169 pixels; the height may be off
    // by one from rounding.
    const int dpi = 100;
    const QImage page = rasterisePdf(pdf, dpi);
    QCOMPARE(page.width(), 827); // A4 portrait
    QVERIFY(qAbs(page.height() - 1169) <= 1);
    // The same plan the window prints from gives the place of each of the four frames, so each can
    // be compared with the portrait.
    const PrintPlan plan = planPrint(w.layout());
    QCOMPARE(int(plan.pictures.size()), 4);
    for (const PrintedPicture& f : plan.pictures) {
        const double d = frameDifference(page, dpi, f, portrait);
        QVERIFY2(d < 16, qPrintable(QStringLiteral("frame %1 differs by %2").arg(f.frame).arg(d)));
    }
    // Between the frames the paper stays white.
    const QRgb gap = page.pixel(page.width() / 2, int(4000 * 1.72 / 1440 * dpi));
    QVERIFY(qRed(gap) > 240 && qGreen(gap) > 240 && qBlue(gap) > 240);
}

void CupsPrintTest::titledSinglePagePrintsTheChineseTitle() {
    messages_.clear();
    const Raster portrait = quadrantPortrait();
    Frmdy w(portrait);
    w.setMessenger([this](const QString& m) { messages_ << m; });
    w.findChild<QTextEdit*>("RichTextBox1")->setPlainText(QStringLiteral("协查通报：抢劫案嫌疑人"));
    w.findChild<QTextEdit*>("RichTextBox2")
        ->setPlainText(QStringLiteral("男，约三十岁，身高一米七五"));
    const QString pdf = printAndWait(w);
    QVERIFY(!pdf.isEmpty());
    // Compared in the same compatibility form that pdfText folds to ("：" reads ":").
    const QString text = pdfText(pdf);
    for (const QString& want :
         {QStringLiteral("协查通报：抢劫案嫌疑人"), QStringLiteral("男，约三十岁，身高一米七五")})
        QVERIFY2(text.contains(want.normalized(QString::NormalizationForm_KC)), qPrintable(text));
    const int dpi = 100;
    const QImage page = rasterisePdf(pdf, dpi);
    const PrintPlan plan = planPrint(w.layout());
    QCOMPARE(int(plan.pictures.size()), 1);
    const double d = frameDifference(page, dpi, plan.pictures[0], portrait);
    QVERIFY2(d < 16, qPrintable(QStringLiteral("portrait differs by %1").arg(d)));
    // The title is printed above the portrait, starting 1000 twips from the paper's left edge.
    const int titleRow = int((plan.texts[0].y / 1440 + 0.12) * dpi);
    // Scans columns left to right in a band from 8 rows above to 15 rows below that row; the outer
    // loop's condition ends the scan once the inner break has found ink.
    int firstInk = -1;
    for (int x = 0; x < page.width() && firstInk < 0; ++x)
        for (int y = titleRow - 8; y < titleRow + 16; ++y)
            if (qGray(page.pixel(x, y)) < 128) {
                firstInk = x;
                break;
            }
    // 1000 twips at 100 dpi is 69.4 pixels, so the first ink must fall in columns 67 to 80.
    QVERIFY2(firstInk >= int(1000.0 / 1440 * dpi) - 2 && firstInk < int(1000.0 / 1440 * dpi) + 12,
             qPrintable(QString::number(firstInk)));
}

void CupsPrintTest::aStoppedQueueIsReportedAndGetsNoJob() {
    messages_.clear();
    Frmdy w(quadrantPortrait());
    w.setMessenger([this](const QString& m) { messages_ << m; });
    w.printer().setPrinterName(queue_);
    const QStringList before = QDir(out_).entryList({"*.pdf"}, QDir::Files);
    int status = -1;
    // Stops the queue; it is enabled again before any check, so a failing check does not leave it
    // stopped for the later tests.
    run(QStringLiteral("cupsdisable"), {queue_}, &status);
    QCOMPARE(status, 0);
    const Status s = w.Command5_Click();
    run(QStringLiteral("cupsenable"), {queue_}, &status);
    QVERIFY(!s.ok());
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].contains(queue_), qPrintable(messages_[0]));
    QVERIFY(jobs().isEmpty());
    // Waits a second so that a PDF written late would still show up in the comparison.
    QTest::qWait(1000);
    QCOMPARE(QDir(out_).entryList({"*.pdf"}, QDir::Files), before);
}

void CupsPrintTest::aMissingPrinterIsReportedByName() {
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath("page.pdf");
    PrintLayout layout(quadrantPortrait());
    // Writes the sheet to a PDF directly and submits it to a printer name CUPS does not know,
    // without going through the window.
    QVERIFY(writeSheetPdf(pdf, layout, {}).ok());
    const Status s = submitPdfToCups(QStringLiteral("km-no-such-printer"), pdf, {});
    QVERIFY(!s.ok());
    QVERIFY2(QString::fromStdString(s.message).contains(QStringLiteral("km-no-such-printer")),
             s.message.c_str());
}

QTEST_MAIN(CupsPrintTest)
#include "cups_print_uitest.moc"
