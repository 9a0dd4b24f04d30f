/*
 * Test helpers: a temporary folder that deletes itself, whole-file byte reading and writing, solid
 * feature images, an empty application folder tree, and a way to run a function in a forked child
 * under an address-space cap. The static initialiser below runs once and sets default environment
 * locations. succeedsWithinMemory reports only the child's exit code, so the work's effects never
 * reach the calling process.
 */
#include "support/fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "compose/feature_image.h"

namespace fs = std::filesystem;

namespace km::test {

namespace {

// Fills in the locations the build knows, unless the environment already names them.
[[maybe_unused]] const bool kDefaultsSet = [] {
#ifdef KM_TEST_APP_FOLDER
    // The final 0 tells setenv not to overwrite, so a value already in the environment wins over
    // the build's default.
    setenv("KM_APP_FOLDER", KM_TEST_APP_FOLDER, 0);
#endif
#ifdef KM_TEST_RENDER
    setenv("KM_RENDER", KM_TEST_RENDER, 0);
#endif
    return true;
}();

} // namespace

TempDir::TempDir() {
    // mkdtemp rewrites the six trailing X's in place, which is why the template lives in a
    // writable std::string.
    std::string tmpl = (fs::temp_directory_path() / "kesmori-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, because the failed stream yields no
    // characters.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

void writeSolidMmp(const std::string& path, int w, int h, Pixel straight) {
    fs::create_directories(fs::path(path).parent_path());
    Raster r(w, h, straight);
    if (!writeFeatureImage(path, r))
        throw std::runtime_error("cannot write " + path);
}

void makeAppFolders(const std::string& root) {
    for (const char* d :
         {"faxing",  "faxingw",   "lianxing", "lianxingw", "meimao",   "meimaow", "yanjin",
          "yanjinw", "bizi",      "huzi",     "zuixing",   "zuixingw", "maozi",   "yanjing",
          "erhuan",  "xianglian", "fuzhuang", "ziyuan",    "hx",       "temp",    "xtmb",
          "user",    "zouwen",    "seban",    "heizhi",    "baheng",   "qita",    "penqiang"})
        fs::create_directories(fs::path(root) / d);
}

bool succeedsWithinMemory(std::size_t extraBytes, const std::function<bool()>& work) {
#if defined(__SANITIZE_ADDRESS__)
    return work();
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return work();
#endif
#endif
    // Without AddressSanitizer the work runs in a fork, so the cap never touches the test process.
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        // The first field of statm is the address space in pages.
        std::ifstream statm("/proc/self/statm");
        std::size_t pages = 0;
        statm >> pages;
        // The cap is the child's current size (statm's pages times the page size) plus extraBytes.
        const rlim_t cap = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + extraBytes;
        const rlimit limit{cap, cap};
        // Exit codes 3 (no limit), 2 (exception) and 1 (false) all differ from 0, so the parent
        // reads each as failure. _exit skips the exit handlers and stdio flushing the child
        // inherited.
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(3);
        bool ok = false;
        try {
            ok = work();
        } catch (...) {
            _exit(2);
        }
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal fails WIFEXITED and also counts as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace km::test
