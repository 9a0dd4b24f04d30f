#include <filesystem>
#include <iostream>

#include "render.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The application folder lies next to the executable unless --app-folder says otherwise.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string folder =
        ec ? std::string("kesmori") : (exe.parent_path() / "kesmori").string();
    return km::render::run(args, folder, std::cout, std::cerr);
}
