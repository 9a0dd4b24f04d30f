#pragma once
// kesmori-render's PDF sheets through the print window's painting code.
#include "tools/render/render.h"

namespace km::render {

// A writer that starts an off-screen Qt application on first use (fonts need one).
SheetPdfWriter sheetPdfWriter(int& argc, char** argv);

} // namespace km::render
