/*
 * Entry point of the command-line renderer: it picks the default application folder, installs the
 * PDF writer when built with it, and hands the arguments without the program name to run(), whose
 * status becomes the exit code.
 */
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/user_folder.h"
#include "platform/memory_tuning.h"
#include "render.h"
#ifdef KM_RENDER_PDF
#include "tools/render/pdf/sheet_pdf.h"
#endif

int main(int argc, char** argv) {
    km::keepFreedPictureMemory();
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef KM_RENDER_PDF
    km::render::setSheetPdfWriter(km::render::sheetPdfWriter(argc, argv));
#endif
    // The application folder lies next to the executable unless --app-folder says otherwise.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the executable's path cannot be read, a relative folder in the working directory is used.
    std::string folder = ec ? std::string("kesmori") : (exe.parent_path() / "kesmori").string();
    // Installed: the user's copy that the program works in, else the delivered folder.
    if (!ec && !std::filesystem::is_directory(folder, ec)) {
        const std::string user =
            km::userDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        const auto delivered = exe.parent_path() / "../share/kesmori";
        if (!user.empty() && std::filesystem::is_directory(user, ec))
            folder = user;
        else if (std::filesystem::is_directory(delivered, ec))
            folder = delivered.lexically_normal().string();
    }
    const int status = km::render::run(args, folder, std::cout, std::cerr);
#ifdef KM_RENDER_PDF
    // Dropping the writer here destroys any Qt application it made while main's argc still exists.
    km::render::setSheetPdfWriter({});
#endif
    return status;
}
