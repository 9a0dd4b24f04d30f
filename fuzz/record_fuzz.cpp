// The portrait record in its three homes: the portrait store (quick slots and the initial
// template), template files and history snapshots, all read from one crafted text.
#include <cstdint>
#include <filesystem>
#include <string>

#include "compose/portrait.h"
#include "platform/dirlist.h"
#include "store/history.h"
#include "store/portrait_store.h"
#include "support.h"

namespace {

const km::AppFolder& app() {
    static const km::AppFolder a = [] {
        const std::string root = km::fuzz::scratchFolder() + "/app";
        for (const char* f : {"ziyuan", "temp", "user", "faxing", "faxingw", "bizi"})
            std::filesystem::create_directories(root + "/" + f);
        return km::AppFolder(root);
    }();
    return a;
}

// Every file name a loaded slot holds stays inside the application folder.
void checkInside(const km::Slots& s) {
    const std::string root = app().root() + "/";
    for (const std::string* name :
         {&s.faxingname, &s.lianxingname, &s.meimaoxingname, &s.yjzname, &s.yjyname, &s.biziname,
          &s.huziname, &s.zuixingname, &s.yanjingname, &s.maoziname, &s.erhuanname,
          &s.xianglianname, &s.fuzhuangname}) {
        // A ".." component would lead out; a name that merely starts with dots stays inside.
        const bool up = name->find("/../") != std::string::npos ||
                        (name->size() >= 3 && name->compare(name->size() - 3, 3, "/..") == 0);
        if (name->compare(0, root.size(), root) != 0 || up)
            __builtin_trap();
    }
}

void write(const std::string& path, const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        __builtin_trap();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One canvas for every read: making or copying one per input would cost more than the
    // reading itself. Each read replaces what it fills.
    static km::Canvas c = km::Canvas::atLoad();
    write(app().portraitStore(), data, size);
    for (const char* section : {"hx", "hx1", "hx10"}) {
        km::Portrait p;
        std::string warning;
        if (km::readQuickSlot(app(), section, p, c, warning).ok())
            checkInside(p.slots);
    }
    km::Portrait p;
    if (km::loadInitialTemplate(app(), p, c).ok())
        checkInside(p.slots);

    // The same text as a template file and as history snapshot 1.
    const std::string mb = km::fuzz::memoryFile(0, data, size);
    km::readTemplateFile(app(), mb, p, c);
    write(app().file("temp", "huifu1.ini"), data, size);
    km::History h(app());
    km::Slots s;
    h.restore(1, s);
    return 0;
}
