#include "print/sheet_print.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>

#include "print/cups_job.h"

namespace km {

namespace {

// The frame's picture as an image sharing the raster's pixels (straight-alpha BGRA is
// ARGB32 in memory on little-endian machines).
QImage imageOf(const Raster& r) {
    return QImage(reinterpret_cast<const uchar*>(r.data()), r.width(), r.height(), r.width() * 4,
                  QImage::Format_ARGB32);
}

// An A4 page whose coordinates are the paper's, so twips map to the paper as the preview shows.
void setUpPage(QPrinter& printer) {
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
}

Status paintOn(QPrinter& printer, const PrintLayout& layout, const SheetTexts& texts,
               const std::string& device) {
    QPainter p;
    if (!p.begin(&printer))
        return Status::failure("无法开始打印：" + device + "，未打印");
    paintSheet(p, layout, texts, printer.resolution());
    if (!p.end() || printer.printerState() == QPrinter::Error)
        return Status::failure("打印时出错：" + device + "，未打印");
    return Status::success();
}

Status writePdf(QPrinter& pdf, const QString& path, const PrintLayout& layout,
                const SheetTexts& texts) {
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    setUpPage(pdf);
    QFile::remove(path); // a left-over file must not pass for the new one
    const std::string device = "PDF 文件“" + path.toStdString() + "”";
    if (Status s = paintOn(pdf, layout, texts, device); !s)
        return s;
    if (QFileInfo(path).size() <= 0)
        return Status::failure("无法写入" + device + "，未打印");
    return Status::success();
}

} // namespace

QStringList printFontFamilies() {
    return {QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
            QStringLiteral("Noto Sans CJK SC")};
}

void paintSheet(QPainter& p, const PrintLayout& layout, const SheetTexts& texts, double dpi) {
    const double k = dpi / 1440.0; // device units per twip
    const PrintPlan plan = planPrint(layout);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Frames holding the same picture share one image, so a PDF carries it once.
    std::vector<std::pair<const Raster*, QImage>> images;
    for (const PrintedPicture& f : plan.pictures) {
        const Raster& r = layout.picture(plan.sheet, f.frame);
        auto same = std::find_if(images.begin(), images.end(),
                                 [&r](const auto& known) { return *known.first == r; });
        if (same == images.end())
            same = images.insert(images.end(), {&r, imageOf(r)});
        p.drawImage(QRectF(f.x * k, f.y * k, f.width * k, f.height * k), same->second);
    }
    // Lines start at the left print position; long lines wrap before the right margin rather
    // than running off the paper.
    const double pageWidth = 11906 * k, pageHeight = 16838 * k;
    for (const PrintedText& t : plan.texts) {
        QFont font;
        font.setFamilies(printFontFamilies());
        font.setPointSize(t.pointSize);
        p.setFont(font);
        p.setPen(Qt::black);
        const double x = t.x * k, y = t.y * k;
        p.drawText(QRectF(x, y, pageWidth - 2 * x, pageHeight - y),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   t.title ? texts.title : texts.body);
    }
}

Status printSheet(QPrinter& printer, const PrintLayout& layout, const SheetTexts& texts) {
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return writePdf(printer, printer.outputFileName(), layout, texts);

    // A CUPS queue gets the page as PDF through libcups, which reports every failure.
    const QString queue = printer.printerName();
    if (queue.isEmpty())
        return Status::failure("没有可用的打印机，未打印");
    QTemporaryDir dir;
    if (!dir.isValid())
        return Status::failure("无法准备打印页面（临时文件夹），未打印");
    QPrinter pdf(QPrinter::HighResolution);
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    if (Status s = writePdf(pdf, path, layout, texts); !s)
        return s;
    CupsJobOptions o;
    o.copies = printer.copyCount();
    if (printer.duplex() == QPrinter::DuplexLongSide)
        o.sides = QStringLiteral("two-sided-long-edge");
    else if (printer.duplex() == QPrinter::DuplexShortSide)
        o.sides = QStringLiteral("two-sided-short-edge");
    else if (printer.duplex() == QPrinter::DuplexNone)
        o.sides = QStringLiteral("one-sided");
    o.colorMode =
        printer.colorMode() == QPrinter::GrayScale ? QStringLiteral("monochrome") : QString();
    o.title = printer.docName().isEmpty() ? QStringLiteral("模拟画像") : printer.docName();
    return submitPdfToCups(queue, path, o);
}

Status writeSheetPdf(const QString& path, const PrintLayout& layout, const SheetTexts& texts) {
    QPrinter pdf(QPrinter::HighResolution);
    return writePdf(pdf, path, layout, texts);
}

} // namespace km
