#pragma once
// Sending a finished PDF page to a CUPS queue with every failure reported, the printer named.
#include <QString>

#include "platform/result.h"

namespace km {

struct CupsJobOptions {
    int copies = 1;
    QString sides;     // "one-sided", "two-sided-long-edge", ... empty: the queue's default
    QString colorMode; // "color", "monochrome", empty: the queue's default
    QString title;
};

// Checks the queue (present, not stopped, accepting jobs), creates the job, sends the file and
// closes the document; any failure cancels the job. Then watches the job for a moment so a
// device error that stops it at once is reported too (the job is cancelled).
Status submitPdfToCups(const QString& printer, const QString& pdfPath, const CupsJobOptions& o);

} // namespace km
