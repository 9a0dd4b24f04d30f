// kesmori-library: writes the application folder (feature library, stores, templates, help)
// from code and fixed seeds.
//   kesmori-library OUTPUT_FOLDER
#include <QGuiApplication>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalog.h"
#include "compose/feature_image.h"
#include "marks.h"
#include "paint.h"
#include "stores.h"

namespace {

// Paints and writes every image, spread over the machine's cores. Each image depends only on
// its own name, so the order the threads take them in changes nothing.
bool writeLibrary(const std::string& root, const std::vector<kmlib::ImageJob>& jobs) {
    std::atomic<std::size_t> next{0};
    std::mutex errMutex;
    std::vector<std::string> errors;
    auto worker = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            const kmlib::ImageJob& job = jobs[i];
            const std::string path = root + "/" + job.folder + "/" + job.name;
            QImage img = job.paint();
            // faces and clothing keep their full height (they reach the canvas's bottom)
            if (job.folder.rfind("lianxing", 0) != 0 && job.folder != "fuzhuang")
                img = kmlib::trimBottom(img, 4);
            const km::Status st = km::writeFeatureImage(path, kmlib::toRaster(img));
            if (!st.ok()) {
                std::lock_guard<std::mutex> lock(errMutex);
                errors.push_back(st.message);
            }
        }
    };
    const unsigned n = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < n; ++t)
        threads.emplace_back(worker);
    for (auto& t : threads)
        t.join();
    for (const std::string& e : errors)
        std::fprintf(stderr, "kesmori-library: %s\n", e.c_str());
    return errors.empty();
}

} // namespace

namespace {

const char kUsage[] = "用法：kesmori-library 输出文件夹\n"
                      "按代码和固定种子生成应用程序文件夹（图库、画像库、模版和帮助）。\n"
                      "输出文件夹须为空、不存在，或是以前生成的应用程序文件夹（将被替换）。\n"
                      "以 - 开头的参数都是选项，不当作文件夹；要用这样的名字请写成 ./-名字。\n\n"
                      "选项：\n"
                      "  -h, --help  显示本帮助并退出\n";

} // namespace

int main(int argc, char** argv) {
    // Anything that looks like an option is one: "--help" must never become a folder.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
        if (argc == 2 && argv[1][0] == '-')
            std::fprintf(stderr, "kesmori-library: 未知的选项：%s\n", argv[1]);
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::string root = std::filesystem::absolute(argv[1]).lexically_normal().string();

    std::error_code ec;
    // A clean folder, so no image of an earlier build remains; but never wipe a folder that is
    // not an earlier output (a mistyped path must not cost anyone their files).
    if (std::filesystem::exists(root, ec) && !std::filesystem::is_empty(root, ec) &&
        !std::filesystem::exists(root + "/ziyuan/qelvix.ini", ec)) {
        std::fprintf(stderr,
                     "kesmori-library: %s is not empty and holds no application folder; "
                     "refusing to replace it\n",
                     root.c_str());
        return 1;
    }
    std::filesystem::remove_all(root, ec);
    const std::vector<kmlib::ImageJob> jobs = kmlib::libraryJobs();
    for (const char* f : kmlib::kAppFolders) {
        std::filesystem::create_directories(root + "/" + f, ec);
        if (ec) {
            std::fprintf(stderr, "kesmori-library: cannot create %s/%s: %s\n", root.c_str(), f,
                         ec.message().c_str());
            return 1;
        }
    }
    if (!writeLibrary(root, jobs))
        return 1;
    km::Status st = kmlib::writeMarks(root);
    if (st.ok())
        st = kmlib::writeStores(root);
    if (!st.ok()) {
        std::fprintf(stderr, "kesmori-library: %s\n", st.message.c_str());
        return 1;
    }
    std::printf("kesmori-library: %zu images in %s\n", jobs.size(), root.c_str());
    return 0;
}
