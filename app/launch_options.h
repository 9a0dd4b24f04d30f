#pragma once
// The program's start options: where the application folder is, and the start-up probe.
#include <string>
#include <vector>

namespace km {

struct LaunchOptions {
    std::string appFolder;
    // Start at once, print the time from process start to the main window shown, and exit.
    bool startupProbe = false;
    std::string error; // non-empty: the program cannot start with these options
    // Set when the user's copy of an installed folder was made or brought up to date.
    std::string notice;
};

// Fills in appFolder when none was given. exeDir is the folder of the executable. In order:
// the folder "kesmori" next to the executable; the one beside the executable's folder (a
// build tree, where the program is in bin/); an installation's delivered folder
// exeDir/../share/kesmori, which is read-only, so the program works in userFolder, a copy made
// or updated from it (updateUserFolder). A given folder must exist.
LaunchOptions resolveAppFolder(LaunchOptions o, const std::string& exeDir,
                               const std::string& userFolder);

// Milliseconds since this process started (from the kernel's process start time).
double millisecondsSinceProcessStart();

} // namespace km
