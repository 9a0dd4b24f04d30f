#pragma once
// kesmori-render: composes portraits headless from the command line.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/result.h"
#include "print/layout.h"

namespace km::render {

// Runs the command; returns the process status. Errors go to err as one line.
// Writes a print sheet as PDF through the print window's code; the program sets it when it is
// built with the windows (without it, --sheet fails with a message).
using SheetPdfWriter = std::function<Status(const std::string& path, const PrintLayout& layout,
                                            const std::string& title, const std::string& body)>;
void setSheetPdfWriter(SheetPdfWriter writer);

int run(const std::vector<std::string>& args, const std::string& defaultAppFolder,
        std::ostream& out, std::ostream& err);

} // namespace km::render
