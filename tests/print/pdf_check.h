#pragma once
// Reading printed pages back: a PDF rasterised with pdftoppm, its text with pdftotext, and how
// far a frame of the page is from the portrait it should show.
#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>

#include "platform/raster.h"
#include "print/layout.h"

namespace km::test {

// The first page at dpi, or a null image when pdftoppm fails.
inline QImage rasterisePdf(const QString& pdf, int dpi) {
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    const int rc =
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                           QStringLiteral("-singlefile"), pdf, stem});
    if (rc != 0)
        return {};
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The text of the PDF; compatibility forms (the CJK radicals some fonts map glyphs to) folded.
inline QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// Mean absolute channel difference between the page inside the frame (inner 90 %) and the
// portrait stretched to it.
inline double frameDifference(const QImage& page, int dpi, const PrintedPicture& f,
                              const Raster& portrait) {
    const double k = dpi / 1440.0;
    const double x0 = f.x * k, y0 = f.y * k, w = f.width * k, h = f.height * k;
    double sum = 0;
    long n = 0;
    for (int y = int(y0 + h * 0.05); y < int(y0 + h * 0.95); ++y)
        for (int x = int(x0 + w * 0.05); x < int(x0 + w * 0.95); ++x) {
            if (x < 0 || y < 0 || x >= page.width() || y >= page.height())
                return 255;
            const int px =
                std::min(portrait.width() - 1, int((x + 0.5 - x0) / w * portrait.width()));
            const int py =
                std::min(portrait.height() - 1, int((y + 0.5 - y0) / h * portrait.height()));
            const Pixel want = portrait.at(px, py);
            const QRgb got = page.pixel(x, y);
            sum += std::abs(qRed(got) - pixelR(want)) + std::abs(qGreen(got) - pixelG(want)) +
                   std::abs(qBlue(got) - pixelB(want));
            n += 3;
        }
    return n ? sum / n : 255;
}

// Four quadrants of distinct colours with a soft gradient in each, so a frame that is moved,
// flipped or scaled wrongly shows as a large difference.
inline Raster quadrantPortrait() {
    Raster r(380, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 380; ++x) {
            const bool right = x >= 190, low = y >= 240;
            const int g = (x % 190) / 4;
            r.set(x, y,
                  !low ? (right ? makePixel(40 + g, 170, 60) : makePixel(220, 30 + g, 30))
                       : (right ? makePixel(230, 200, 40 + g) : makePixel(30 + g, 60, 200)));
        }
    return r;
}

} // namespace km::test
