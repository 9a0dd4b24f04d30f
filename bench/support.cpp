#include "support.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "compose/feature_image.h"
#include "platform/dirlist.h"
#include "platform/memory_tuning.h"
#include "store/portrait_store.h"

namespace km::bench {

namespace {

// Every benchmark process keeps freed memory as the programs do from their first line.
const bool kTuned = (keepFreedPictureMemory(), true);

// A soft-edged oval of the given size: opaque in the middle, fading alpha at the rim, like
// real feature art.
Raster ovalImage(int w, int h, Pixel colour) {
    Raster r(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double u = (x + 0.5 - w / 2.0) / (w / 2.0), v = (y + 0.5 - h / 2.0) / (h / 2.0);
            const double d = std::sqrt(u * u + v * v);
            const int a = d >= 1 ? 0 : d < 0.8 ? 255 : int((1 - d) / 0.2 * 255);
            r.set(x, y, (colour & 0x00FFFFFFu) | (Pixel(a) << 24));
        }
    return r;
}

std::string makeFixtureLibrary() {
    const std::string root =
        (std::filesystem::temp_directory_path() / ("kesmori-bench-" + std::to_string(getpid())))
            .string();
    struct Item {
        const char* folder;
        const char* name;
        int w, h;
    };
    const Item items[] = {
        {"lianxing", "oe", 240, 330}, {"faxing", "zm", 380, 300}, {"meimao", "sm", 180, 40},
        {"yanjin", "ce", 150, 50},    {"bizi", "c", 80, 90},      {"zuixing", "ce", 100, 50},
        {"huzi", "y", 200, 150},      {"yanjing", "j", 180, 60},  {"maozi", "", 380, 200},
        {"erhuan", "", 80, 60},       {"xianglian", "", 200, 80}, {"fuzhuang", "m", 400, 180},
    };
    for (const Item& it : items) {
        ensureFolder(root + "/" + it.folder);
        for (int n = 1; n <= 15; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "%s%02d.mmp", it.name, n);
            writeFeatureImage(root + "/" + it.folder + "/" + name,
                              ovalImage(it.w, it.h, makePixel(20 * n % 256, 120, 90)));
        }
    }
    for (const char* d : {"temp", "ziyuan", "yanjinw"})
        ensureFolder(root + "/" + d);
    // Files as old as a delivered library's: caches trust them from the first use (files
    // younger than a few seconds are read again each time in case they are still changing).
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        std::filesystem::last_write_time(e.path(), past);
    return root;
}

} // namespace

const std::string& appFolder() {
    static const std::string folder = [] {
        const char* env = std::getenv("KM_APP_FOLDER");
        if (env && fileExists(std::string(env) + "/ziyuan/qelvix.ini"))
            return std::string(env);
        return makeFixtureLibrary();
    }();
    return folder;
}

std::unique_ptr<Studio> makeStudio(std::uint64_t seed) {
    auto studio =
        std::make_unique<Studio>(AppFolder(appFolder()), std::make_unique<SeededRandom>(seed));
    if (!studio->CHUSHI_MOBAN()) {
        // The fixture library has no store: a random face fills every face slot, and the
        // accessories get their first image.
        Slots& s = studio->portrait().slots;
        const AppFolder& app = studio->app();
        s.maoziname = app.file("maozi", "01.mmp");
        s.yanjingname = app.file("yanjing", "j01.mmp");
        s.erhuanname = app.file("erhuan", "01.mmp");
        s.xianglianname = app.file("xianglian", "01.mmp");
        s.fuzhuangname = app.file("fuzhuang", "m01.mmp");
        studio->huaban_hecheng();
    }
    studio->takeMessages();
    return studio;
}

} // namespace km::bench
