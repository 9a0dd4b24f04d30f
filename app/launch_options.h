#pragma once
// The program's command line: where the application folder is, and the start-up probe.
#include <string>
#include <vector>

namespace km {

struct LaunchOptions {
    std::string appFolder;
    // Start at once, print the time from process start to the main window shown, and exit.
    bool startupProbe = false;
    std::string error; // non-empty: the command line could not be used
};

// args without the program name; exeDir is the folder of the executable. Without
// --app-folder the folder "kesmori" next to the executable is used (or, failing that, the one
// beside the executable's folder, as in a build tree where the program is in bin/).
LaunchOptions parseLaunchOptions(const std::vector<std::string>& args, const std::string& exeDir);

// Milliseconds since this process started (from the kernel's process start time).
double millisecondsSinceProcessStart();

} // namespace km
