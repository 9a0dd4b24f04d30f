/*
 * Finds the application folder before the program starts, and measures the time since the process
 * started for the start-up probe. resolveAppFolder passes on an earlier error or a given folder
 * unchanged, except that the folder must exist. With no folder given, it tries three folders
 * relative to the executable; for an installed delivery it works from the user's updated copy.
 */
#include "app/launch_options.h"

#include <ctime>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/user_folder.h"
#include "platform/dirlist.h"

namespace km {

LaunchOptions resolveAppFolder(LaunchOptions o, const std::string& exeDir,
                               const std::string& userFolder) {
    if (!o.error.empty())
        return o;
    if (o.appFolder.empty()) {
        const std::string inside = joinPath(exeDir, "kesmori");
        const std::string beside = joinPath(exeDir, "../kesmori");
        const std::string delivered = joinPath(exeDir, "../share/kesmori");
        if (folderExists(inside)) {
            o.appFolder = inside;
        } else if (folderExists(beside)) {
            o.appFolder = beside;
        } else if (folderExists(delivered)) {
            if (userFolder.empty()) {
                o.error = "找不到用户数据文件夹（HOME 未设置）";
                return o;
            }
            Result<UserFolderUpdate> u = updateUserFolder(delivered, userFolder);
            if (!u) {
                o.error = u.error();
                return o;
            }
            o.appFolder = userFolder;
            if (u->copied)
                o.notice = "已建立用户的应用程序文件夹：" + userFolder;
            else if (u->merged)
                o.notice = "已把新安装的图库合并到：" + userFolder;
        } else {
            // With no candidate found, inside is kept so that the existence check below names that
            // path in the error.
            o.appFolder = inside;
        }
    }
    if (!folderExists(o.appFolder))
        o.error = "找不到应用程序文件夹：" + o.appFolder;
    return o;
}

double millisecondsSinceProcessStart() {
    // Field 22 of /proc/self/stat is the start time in clock ticks since boot; CLOCK_BOOTTIME
    // counts from the same origin.
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searching from the last ')' skips the command name, which may itself hold spaces or
    // parentheses.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    // close + 2 steps over the ')' and the space after it, so the stream starts at field 3.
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
    // With 100 ticks per second, a start time of 12345 ticks is 123450 ms after boot.
    const double startMs = double(startTicks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    return nowMs - startMs;
}

} // namespace km
