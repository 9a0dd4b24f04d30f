#pragma once
// Printing a sheet through Qt Print Support: the page is painted by one function whether it
// goes to a PDF file or, as PDF, to a CUPS queue.
#include <QString>

#include "platform/result.h"
#include "print/layout.h"

class QPainter;
class QPrinter;

namespace km {

struct SheetTexts {
    QString title; // RichTextBox1's plain text
    QString body;  // RichTextBox2's plain text
};

// The face of printed text: the printer's current face stands for SimSun, a CJK serif.
QStringList printFontFamilies();

// Paints the plan on a page whose device coordinates start at the paper's top-left corner,
// dpi device units to the inch.
void paintSheet(QPainter& p, const PrintLayout& layout, const SheetTexts& texts, double dpi);

// "打  印": a printer whose output format is PDF writes its file; any other printer receives
// the page as a CUPS job. A failure names the printer (or the file) and leaves no job behind.
Status printSheet(QPrinter& printer, const PrintLayout& layout, const SheetTexts& texts);

// The same page written to a PDF file (kesmori-render, benchmarks).
Status writeSheetPdf(const QString& path, const PrintLayout& layout, const SheetTexts& texts);

} // namespace km
