#include "store/crash_recovery.h"

#include <filesystem>
#include <string>

#include "platform/dirlist.h"

namespace km {

namespace {

// "huifuN.ini" (any letter case, as listings match) -> N; anything else -> 0.
int snapshotNumber(const std::string& name) {
    const std::string prefix = "huifu", suffix = ".ini";
    if (name.size() <= prefix.size() + suffix.size() || !wildcardMatch(prefix + "*" + suffix, name))
        return 0;
    const std::string digits =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos ||
        digits.front() == '0')
        return 0;
    return std::stoi(digits);
}

} // namespace

int lastCrashSnapshot(const AppFolder& app) {
    int last = 0;
    std::filesystem::file_time_type lastTime{};
    for (const std::string& name : listFiles(app.tempFolder())) {
        const int n = snapshotNumber(name);
        if (n == 0)
            continue;
        std::error_code ec;
        const auto time = std::filesystem::last_write_time(app.tempFolder() + name, ec);
        if (ec)
            continue;
        // The newest file; of equally new ones the highest number, the later step.
        if (last == 0 || time > lastTime || (time == lastTime && n > last)) {
            last = n;
            lastTime = time;
        }
    }
    return last;
}

} // namespace km
