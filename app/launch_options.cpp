#include "app/launch_options.h"

#include <ctime>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/dirlist.h"

namespace km {

LaunchOptions parseLaunchOptions(const std::vector<std::string>& args, const std::string& exeDir) {
    LaunchOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--app-folder") {
            if (i + 1 >= args.size()) {
                o.error = "--app-folder needs a folder";
                return o;
            }
            o.appFolder = args[++i];
        } else if (a.rfind("--app-folder=", 0) == 0) {
            o.appFolder = a.substr(13);
        } else if (a == "--startup-probe") {
            o.startupProbe = true;
        } else {
            o.error = "unknown option: " + a;
            return o;
        }
    }
    if (o.appFolder.empty()) {
        // Next to the executable; in a build tree the program sits in bin/ beside the folder.
        o.appFolder = joinPath(exeDir, "kesmori");
        const std::string parent = joinPath(exeDir, "../kesmori");
        if (!folderExists(o.appFolder) && folderExists(parent))
            o.appFolder = parent;
    }
    if (!folderExists(o.appFolder))
        o.error = "application folder not found: " + o.appFolder;
    return o;
}

double millisecondsSinceProcessStart() {
    // Field 22 of /proc/self/stat is the start time in clock ticks since boot; CLOCK_BOOTTIME
    // counts from the same origin.
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    // After the command name come fields 3..; the start time is field 22.
    for (int f = 3; f < 22 && rest >> field; ++f) {
    }
    unsigned long long startTicks = 0;
    if (!(rest >> startTicks))
        return -1;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
    const double startMs = double(startTicks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    return nowMs - startMs;
}

} // namespace km
