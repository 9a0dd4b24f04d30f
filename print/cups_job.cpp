/*
 * Submits a PDF file to a named CUPS queue as a single-document job and turns each failing step
 * into a message that names the printer. submitPdfToCups checks the destination's state options,
 * opens the file, creates the job with its copies, sides and colour options, and streams the file
 * in 64 KiB chunks. It then hands the job to watchJob for a short poll. Every failure after the
 * job exists goes through a cancel step, so a half-sent job is not left in the queue.
 */
#include "print/cups_job.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cups/cups.h>

namespace km {

namespace {

std::string named(const QString& printer) {
    return "打印机“" + printer.toStdString() + "”";
}

// Reads cupsLastErrorString, so it must be called straight after the failing CUPS call. The detail
// is appended in brackets only when CUPS reports one.
Status failed(const QString& printer, const std::string& what) {
    const char* detail = cupsLastErrorString();
    std::string m = named(printer) + what;
    if (detail != nullptr && *detail != '\0')
        m += "（" + std::string(detail) + "）";
    return Status::failure(m + "，未打印");
}

const char* option(cups_dest_t* d, const char* name) {
    return cupsGetOption(name, d->num_options, d->options);
}

// Watches the job until it ends or a short while has passed; a job stopped or aborted by the
// device is cancelled and reported.
Status watchJob(const QString& printer, int job) {
    // Polls every 100 ms for up to 3000 ms. A job that is missing from the printer's list, or has
    // completed, counts as done. The job list is freed before any return.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000) {
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, printer.toUtf8().constData(), 0,
                                   CUPS_WHICHJOBS_ALL);
        ipp_jstate_t state = IPP_JSTATE_PENDING;
        bool found = false;
        for (int i = 0; i < n; ++i)
            if (jobs[i].id == job) {
                state = jobs[i].state;
                found = true;
            }
        cupsFreeJobs(n, jobs);
        if (!found || state == IPP_JSTATE_COMPLETED)
            return Status::success();
        if (state == IPP_JSTATE_STOPPED || state == IPP_JSTATE_ABORTED ||
            state == IPP_JSTATE_CANCELED) {
            cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), job, 0);
            return Status::failure(named(printer) + "出错，打印任务已取消");
        }
        QThread::msleep(100);
    }
    return Status::success(); // still queued or printing: the queue has the whole document
}

} // namespace

Status submitPdfToCups(const QString& printer, const QString& pdfPath, const CupsJobOptions& o) {
    if (printer.isEmpty())
        return Status::failure("没有选择打印机，未打印");
    const QByteArray name = printer.toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (dest == nullptr)
        return failed(printer, "不存在或无法连接");
    // The returned strings point into dest, so they are turned into bools before cupsFreeDests
    // releases it.
    const char* state = option(dest, "printer-state");
    const char* accepting = option(dest, "printer-is-accepting-jobs");
    // The queue counts as stopped when its printer-state option reads "5", and as refusing when
    // printer-is-accepting-jobs reads "false". A missing option blocks nothing.
    const bool stopped = state != nullptr && std::string(state) == "5";
    const bool refusing = accepting != nullptr && std::string(accepting) == "false";
    cupsFreeDests(1, dest);
    if (stopped)
        return Status::failure(named(printer) + "已停止，未打印");
    if (refusing)
        return Status::failure(named(printer) + "不接受打印任务，未打印");

    // The file is opened before the job is created, so an unreadable page never leaves an empty
    // job in the queue.
    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadOnly))
        return Status::failure("无法读取打印页面：" + pdfPath.toStdString());

    int numOptions = 0;
    cups_option_t* options = nullptr;
    // Zero or negative copies are sent as 1. cupsAddOption returns the new count, and the array is
    // freed once cupsCreateJob has used it.
    numOptions = cupsAddOption("copies", std::to_string(std::max(1, o.copies)).c_str(), numOptions,
                               &options);
    if (!o.sides.isEmpty())
        numOptions = cupsAddOption("sides", o.sides.toUtf8().constData(), numOptions, &options);
    if (!o.colorMode.isEmpty())
        numOptions = cupsAddOption("print-color-mode", o.colorMode.toUtf8().constData(), numOptions,
                                   &options);
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), o.title.toUtf8().constData(),
                                  numOptions, options);
    cupsFreeOptions(numOptions, options);
    if (job == 0)
        return failed(printer, "无法创建打印任务");

    // The message is built before cancelling, so it carries the error of the step that failed
    // rather than the error of the cancel.
    auto cancel = [&](const std::string& what) {
        Status s = failed(printer, what);
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return s;
    };
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, "page", CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE)
        return cancel("无法接收打印数据");
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty() ||
            cupsWriteRequestData(CUPS_HTTP_DEFAULT, chunk.constData(), std::size_t(chunk.size())) !=
                HTTP_STATUS_CONTINUE) {
            // The open document request is finished before cancelling. An empty chunk before end
            // of file is a read error and also stops the send.
            cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
            return cancel("接收打印数据时出错");
        }
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) != IPP_STATUS_OK)
        return cancel("无法完成打印任务");
    return watchJob(printer, job);
}

} // namespace km
