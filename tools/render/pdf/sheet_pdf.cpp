/*
 * Builds the PDF writer that main installs: a closure that creates a Qt application on its first
 * call, unless one already exists, then paints the sheet with writeSheetPdf.
 */
#include "tools/render/pdf/sheet_pdf.h"

#include <QGuiApplication>
#include <memory>

#include "print/sheet_print.h"

namespace km::render {

SheetPdfWriter sheetPdfWriter(int& argc, char** argv) {
    // The application lives as long as the writer, which main() drops before it returns.
    auto app = std::make_shared<std::unique_ptr<QGuiApplication>>();
    return [&argc, argv, app](const std::string& path, const PrintLayout& layout,
                              const std::string& title, const std::string& body) {
        if (!*app && !QGuiApplication::instance()) {
            // An off-screen platform is chosen unless the environment already names one.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            *app = std::make_unique<QGuiApplication>(argc, argv);
        }
        return writeSheetPdf(QString::fromStdString(path), layout,
                             {QString::fromStdString(title), QString::fromStdString(body)});
    };
}

} // namespace km::render
