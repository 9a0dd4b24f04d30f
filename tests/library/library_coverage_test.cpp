// Checks the generated application folder (KM_APP_FOLDER) against the rules the program
// relies on: browser tabs fill a page, every filter letter can be drawn, every one-attempt
// number finds a file, defaults exist, images fit their anchors, and the stores are complete.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "compose/app_folder.h"
#include "compose/feature_image.h"
#include "compose/random_choice.h"
#include "platform/bmp.h"
#include "platform/dirlist.h"
#include "platform/ini.h"
#include "store/record.h"

namespace {

// Each test is skipped unless KM_APP_FOLDER names an existing folder, so these checks run only
// against a generated library. app is rooted there.
class Library : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* root = std::getenv("KM_APP_FOLDER");
        if (!root || !km::folderExists(root))
            GTEST_SKIP() << "KM_APP_FOLDER is not set or not generated (build kesmori-app-folder)";
        app = km::AppFolder(root);
    }
    // Returns the names in a category folder that match a wildcard pattern, in the order listFiles
    // gives them.
    std::vector<std::string> list(const std::string& folder, const std::string& pattern) const {
        return km::listFiles(app.folder(folder), pattern);
    }
    km::AppFolder app;
};

// Browser tabs as the opening procedures and the tab strip build their patterns (the filter
// letters they do not set start empty).
TEST_F(Library, EveryBrowserTabFillsAPage) {
    // One browser tab: a folder, an optional woman's folder (nullptr when the category has none)
    // and the pattern the tab lists with.
    struct Tab {
        const char* folder;
        const char* womanFolder;
        std::string pattern;
        bool common; // the tab a category opens on: needs paging
    };
    std::vector<Tab> tabs;
    // Hair tabs put the type letter first with two wildcards after it, so z gives z**. The z tab
    // is the common one.
    for (char t : std::string("zcfblyjho"))
        tabs.push_back({"faxing", "faxingw", std::string(1, t) + "**", t == 'z'});
    tabs.push_back({"faxing", "faxingw", "*n*", false}); // 长发
    for (char t : std::string("ofycjspvlz"))
        tabs.push_back({"lianxing", "lianxingw", std::string(1, t) + "**", t == 'o'});
    for (char t : std::string("sybwxdo"))
        tabs.push_back({"meimao", "meimaow", std::string(1, t) + "**", t == 's'});
    tabs.push_back({"meimao", "meimaow", "*e*", false}); // 淡眉毛
    tabs.push_back({"meimao", "meimaow", "*n*", false}); // 浓眉毛
    // Eye tabs put the letter second, behind one wildcard: c gives *c**.
    for (char t : std::string("cpbsyxzdwojf"))
        tabs.push_back({"yanjin", "yanjinw", "*" + std::string(1, t) + "**", t == 'c'});
    // Nose tabs have no woman's folder, so only the men's count is checked. c gives c*.
    for (char t : std::string("cbjpyskxlo"))
        tabs.push_back({"bizi", nullptr, std::string(1, t) + "*", t == 'c'});
    // Beard tabs put the letter second: y gives *y*.
    for (char t : std::string("ybdlshr"))
        tabs.push_back({"huzi", nullptr, "*" + std::string(1, t) + "*", t == 'y'});
    for (char t : std::string("chbpsxowlq"))
        tabs.push_back({"zuixing", "zuixingw", std::string(1, t) + "*", t == 'c'});
    // The remaining categories have one or two tabs each. A bare * lists the whole folder, and
    // clothes split on a leading m or w.
    tabs.push_back({"maozi", nullptr, "*", true});
    tabs.push_back({"yanjing", nullptr, "*j*", true});
    tabs.push_back({"yanjing", nullptr, "*m*", false});
    tabs.push_back({"erhuan", nullptr, "*", true});
    tabs.push_back({"xianglian", nullptr, "*", true});
    tabs.push_back({"fuzhuang", nullptr, "m*", true});
    tabs.push_back({"fuzhuang", nullptr, "w*", false});
    for (const Tab& t : tabs) {
        // A common tab needs at least 7 names and any other tab at least 6. A woman's folder needs
        // at least 3 under the same pattern.
        const std::size_t men = list(t.folder, t.pattern).size();
        EXPECT_GE(men, t.common ? 7u : 6u) << t.folder << " " << t.pattern;
        if (t.womanFolder) {
            EXPECT_GE(list(t.womanFolder, t.pattern).size(), 3u)
                << t.womanFolder << " " << t.pattern;
        }
    }
}

// A random choice with the given letters can succeed: some n in 1..N matches a file.
bool drawable(const km::AppFolder& app, km::Choice c, const km::Filters& f, bool woman = false) {
    // Tries each number from 1 to the category's N and returns at the first one whose pattern
    // finds a file. So false means no draw in range can succeed with these letters.
    const km::ChoiceRule& rule = km::choiceRule(c);
    // A woman uses her folder only when the rule names one; otherwise she draws from the man's
    // folder, but still with her own N.
    const std::string folder(woman && !rule.womanFolder.empty() ? rule.womanFolder : rule.folder);
    const int n = woman ? rule.womanN : rule.n;
    for (int i = 1; i <= n; ++i)
        if (km::firstMatch(app.folder(folder), km::choicePattern(c, f, i)))
            return true;
    return false;
}

// Each category's letters are checked alone and, where a second filter exists, with each second
// letter. A space in a letter string stands for leaving that filter empty.
TEST_F(Library, EveryFilterLetterAndCombinationCanBeDrawn) {
    const std::string ages = "emn";
    for (char t : std::string("zcfblyjho")) {
        km::Filters f;
        f.faxingFilter1 = std::string(1, t);
        EXPECT_TRUE(drawable(app, km::Choice::faxing, f)) << "hair type " << t;
        km::Filters browsed; // the hair tabs put the type letter in the second filter
        browsed.faxingFilter2 = std::string(1, t);
        EXPECT_TRUE(drawable(app, km::Choice::faxing, browsed)) << "hair tab " << t;
    }
    // Each length letter from ages goes into the second filter, first alone and then with o in the
    // first filter.
    for (char l : ages) {
        km::Filters f;
        f.faxingFilter2 = std::string(1, l);
        EXPECT_TRUE(drawable(app, km::Choice::faxing, f)) << "hair length " << l;
        f.faxingFilter1 = "o"; // old age with a length
        EXPECT_TRUE(drawable(app, km::Choice::faxing, f)) << "old age, length " << l;
    }
    for (char o : std::string("ofycjspvlz")) {
        // The leading space leaves the second filter empty, so each face letter is also checked on
        // its own.
        for (char a : std::string(" emn")) {
            km::Filters f;
            f.lianxingFilter1 = std::string(1, o);
            if (a != ' ')
                f.lianxingFilter2 = std::string(1, a);
            EXPECT_TRUE(drawable(app, km::Choice::lianxing, f)) << "face " << o << a;
        }
    }
    // A space in either string leaves that filter empty. So the loops also cover each letter alone
    // and the case of no letters at all.
    for (char s : std::string(" sybwxdo")) {
        for (char d : std::string(" nme")) {
            km::Filters f;
            if (s != ' ')
                f.meimaoFilter1 = std::string(1, s);
            if (d != ' ')
                f.meimaoFilter2 = std::string(1, d);
            EXPECT_TRUE(drawable(app, km::Choice::meimao, f)) << "brows " << s << d;
        }
    }
    for (char s : std::string(" cpbsyxzdwojf")) {
        for (char a : std::string(" emn")) {
            km::Filters f;
            if (s != ' ')
                f.yjFilter1 = std::string(1, s);
            if (a != ' ')
                f.yjFilter2 = std::string(1, a);
            EXPECT_TRUE(drawable(app, km::Choice::yjz, f)) << "left eye " << s << a;
            // The same letters must reach a right eye under the man's range and also, with the
            // woman flag, under her folder and range.
            EXPECT_TRUE(drawable(app, km::Choice::yjy, f)) << "right eye " << s << a;
            EXPECT_TRUE(drawable(app, km::Choice::yjy, f, true)) << "woman's right eye " << s << a;
        }
    }
    for (char s : std::string("cbjpyskxlo")) {
        km::Filters f;
        f.biziFilter1 = std::string(1, s);
        EXPECT_TRUE(drawable(app, km::Choice::bizi, f)) << "nose " << s;
    }
    for (char s : std::string("ybdlshr")) {
        km::Filters f;
        f.huziFilter1 = std::string(1, s);
        EXPECT_TRUE(drawable(app, km::Choice::huzi, f)) << "beard " << s;
    }
    for (char s : std::string("chbpsxowlq")) {
        km::Filters f;
        f.zuixingFilter1 = std::string(1, s);
        EXPECT_TRUE(drawable(app, km::Choice::zuixing, f)) << "mouth " << s;
    }
    // Glasses take two letters, j and m, the same letters as the two glasses tabs.
    for (char s : std::string("jm")) {
        km::Filters f;
        f.yanjingFilter1 = std::string(1, s);
        EXPECT_TRUE(drawable(app, km::Choice::yanjing, f)) << "glasses " << s;
    }
}

// Empty Filters leave only the number in the pattern. So for each of these four categories, every
// n from 1 to its N must find a file on its own.
TEST_F(Library, EveryNumberOfTheOneAttemptChoicesFindsAFile) {
    for (km::Choice c :
         {km::Choice::maozi, km::Choice::fuzhuang, km::Choice::erhuan, km::Choice::xianglian}) {
        const km::ChoiceRule& rule = km::choiceRule(c);
        for (int n = 1; n <= rule.n; ++n)
            EXPECT_TRUE(km::firstMatch(app.folder(rule.folder), km::choicePattern(c, {}, n)))
                << rule.folder << " number " << n;
    }
}

TEST_F(Library, EveryNumberUpToNIsInItsFolder) {
    // numbers run from 01 up to the N of the category's random choice
    for (km::Choice c :
         {km::Choice::faxing, km::Choice::lianxing, km::Choice::meimao, km::Choice::yjz,
          km::Choice::bizi, km::Choice::huzi, km::Choice::zuixing}) {
        const km::ChoiceRule& rule = km::choiceRule(c);
        for (int n = 1; n <= rule.n; ++n) {
            // The number is padded to two digits: n = 7 gives the pattern *07.mmp, and n = 12
            // gives *12.mmp.
            const std::string nn = (n < 10 ? "0" : "") + std::to_string(n);
            EXPECT_FALSE(list(std::string(rule.folder), "*" + nn + ".mmp").empty())
                << rule.folder << " has no number " << nn;
        }
        // a woman's random choice draws from her folder with its own N
        for (int n = 1; !rule.womanFolder.empty() && n <= rule.womanN; ++n) {
            const std::string nn = (n < 10 ? "0" : "") + std::to_string(n);
            EXPECT_FALSE(list(std::string(rule.womanFolder), "*" + nn + ".mmp").empty())
                << rule.womanFolder << " has no number " << nn;
        }
    }
}

// Every listed folder must hold a 000 default, and fuzhuang also a w002. The empty image and the
// beard's 000.mmp must have alpha 0 at every pixel.
TEST_F(Library, DefaultsAndTheEmptyImagesExist) {
    for (const char* f : {"lianxing", "lianxingw", "meimao", "meimaow", "yanjin", "yanjinw",
                          "zuixing", "zuixingw", "bizi", "huzi", "fuzhuang"})
        EXPECT_TRUE(km::firstMatch(app.folder(f), "000.*")) << f;
    EXPECT_TRUE(km::firstMatch(app.folder("fuzhuang"), "w002.*"));
    for (const std::string& path : {app.emptyImage(), app.file("huzi", "000.mmp")}) {
        auto img = km::readFeatureImageStraight(path);
        ASSERT_TRUE(img.ok()) << path;
        for (std::size_t i = 0; i < img->pixelCount(); ++i)
            ASSERT_EQ(km::pixelA(img->data()[i]), 0) << path << " is not empty";
    }
}

// Every image in each folder must decode and match the width of its row. The total count across
// all folders must reach 1000.
TEST_F(Library, ImagesAreWellFormedAndSizedForTheirAnchors) {
    struct Size {
        const char* folder;
        int w, h; // h 0: any height
    };
    const Size sizes[] = {{"faxing", 380, 0},      {"faxingw", 380, 0},   {"lianxing", 240, 400},
                          {"lianxingw", 240, 400}, {"meimao", 180, 0},    {"meimaow", 180, 0},
                          {"yanjin", 150, 0},      {"yanjinw", 150, 0},   {"bizi", 80, 0},
                          {"zuixing", 100, 0},     {"zuixingw", 100, 0},  {"huzi", 200, 0},
                          {"maozi", 380, 0},       {"yanjing", 180, 0},   {"erhuan", 80, 0},
                          {"xianglian", 200, 0},   {"fuzhuang", 400, 180}};
    std::size_t total = 0;
    for (const Size& s : sizes) {
        for (const std::string& name : list(s.folder, "*")) {
            auto img = km::readFeatureImageStraight(app.file(s.folder, name));
            ASSERT_TRUE(img.ok()) << img.error();
            ++total;
            EXPECT_EQ(img->width(), s.w) << s.folder << "/" << name;
            // A height of 0 skips the height check.
            if (s.h)
                EXPECT_EQ(img->height(), s.h) << s.folder << "/" << name;
            // rfind at position 0 tests for a prefix, so yanjin, yanjinw, meimao and meimaow all
            // count as paired. erhuan counts only on an exact match.
            const bool paired = std::string(s.folder).rfind("yanjin", 0) == 0 ||
                                std::string(s.folder).rfind("meimao", 0) == 0 ||
                                std::string(s.folder) == "erhuan";
            if (paired && name != "000.mmp") {
                // both halves hold a feature: the right one is drawn from the right half
                long left = 0, right = 0;
                // Alpha is summed per half, with columns below w/2 on the left. For width 150 that
                // is columns 0 to 74 against 75 to 149. 000.mmp is exempt.
                for (int y = 0; y < img->height(); ++y)
                    for (int x = 0; x < img->width(); ++x)
                        (x < img->width() / 2 ? left : right) += km::pixelA(img->at(x, y));
                EXPECT_GT(left, 0) << s.folder << "/" << name;
                EXPECT_GT(right, 0) << s.folder << "/" << name;
            }
        }
    }
    EXPECT_GE(total, 1000u);
}

// The portrait store must hold the template section hx with every record key set and no woman key.
// It must also hold sections hx1 to hx10, each giving its sex as True or False and carrying every
// key.
TEST_F(Library, PortraitStoreHoldsTheInitialTemplateAndTenSlots) {
    auto doc = km::IniDocument::load(app.portraitStore());
    ASSERT_TRUE(doc.ok());
    for (const km::RecordKey& k : km::recordKeys())
        EXPECT_FALSE(doc->get("hx", std::string(k.key)).empty()) << "hx " << k.key;
    // The default "absent" comes back only if hx has no woman key at all.
    EXPECT_EQ(doc->get("hx", "woman", "absent"), "absent");
    bool sawWoman = false, sawMan = false;
    for (int i = 1; i <= 10; ++i) {
        const std::string section = "hx" + std::to_string(i);
        const std::string woman = doc->get(section, "woman");
        // Only these two spellings are accepted; the next line then marks which sex has been seen.
        ASSERT_TRUE(woman == "True" || woman == "False") << section;
        (woman == "True" ? sawWoman : sawMan) = true;
        for (const km::RecordKey& k : km::recordKeys()) {
            const std::string v = doc->get(section, std::string(k.key));
            ASSERT_FALSE(v.empty()) << section << " " << k.key;
        }
        // every stored name opens from the folder the slot is read with
        const km::Slots s =
            km::readRecord(*doc, section, km::FileValues::NameOnly, app, woman == "True");
        // Each section is read with FileValues::NameOnly and its own woman flag. Every file member
        // of the result, reached through the member pointer k.file, must load.
        for (const km::RecordKey& k : km::recordKeys())
            if (k.isFile())
                EXPECT_TRUE(km::loadFeatureImage(s.*(k.file)).ok()) << section << " " << k.key;
        // Each section also needs two images in ziyuan, hxN.mmp and hxNp.mmp, and a 380 by 480
        // thumbnail in hx.
        EXPECT_TRUE(km::readBmp(app.file("ziyuan", section + ".mmp")).ok()) << section;
        EXPECT_TRUE(km::readBmp(app.file("ziyuan", section + "p.mmp")).ok()) << section;
        auto thumb = km::readBmp(app.file("hx", section + ".bmp"));
        ASSERT_TRUE(thumb.ok()) << section;
        EXPECT_EQ(thumb->width(), 380);
        EXPECT_EQ(thumb->height(), 480);
    }
    // The ten sections must include at least one woman and one man.
    EXPECT_TRUE(sawWoman && sawMan);
    // The template hx is read as a man's record, and the files it names must load too.
    const km::Slots initial = km::readRecord(*doc, "hx", km::FileValues::NameOnly, app, false);
    for (const km::RecordKey& k : km::recordKeys())
        if (k.isFile())
            EXPECT_TRUE(km::loadFeatureImage(initial.*(k.file)).ok()) << "hx " << k.key;
}

// xtmb must hold at least six *.mb templates. Each has three companion files, named by adding t, b
// and p to its path, that must read as BMP.
TEST_F(Library, SystemTemplatesComeWithTheirThreeCompanions) {
    const std::vector<std::string> templates = list("xtmb", "*.mb");
    EXPECT_GE(templates.size(), 6u);
    for (const std::string& name : templates) {
        const std::string path = app.file("xtmb", name);
        for (const char* suffix : {"t", "b", "p"})
            EXPECT_TRUE(km::readBmp(path + suffix).ok()) << name << suffix;
        auto doc = km::IniDocument::load(path);
        ASSERT_TRUE(doc.ok());
        const std::string woman = doc->get("hx", "woman");
        EXPECT_TRUE(woman == "True" || woman == "False") << name;
        // Templates are read with FileValues::FullPath, and every file they name must load.
        const km::Slots s = km::readRecord(*doc, "hx", km::FileValues::FullPath, app);
        for (const km::RecordKey& k : km::recordKeys())
            if (k.isFile())
                EXPECT_TRUE(km::loadFeatureImage(s.*(k.file)).ok()) << name << " " << k.key;
    }
}

// The user and temp folders must exist and be empty, and hx.html must sit at the root.
TEST_F(Library, WorkingFoldersAreEmptyAndTheHelpIsThere) {
    for (const char* f : {"user", "temp"}) {
        EXPECT_TRUE(km::folderExists(app.folder(f))) << f;
        EXPECT_TRUE(list(f, "*").empty()) << f;
    }
    EXPECT_TRUE(km::fileExists(app.root() + "/hx.html"));
}

// There are five decoration groups of twelve marks, numbered 0 to 11. Each colour image n.mmp and
// its template np.mmp must decode and share a width, and the template's alpha must add up to more
// than 0.
TEST_F(Library, DecorationMarksAirbrushDabsAndCursorsExist) {
    for (const char* group : {"zouwen", "seban", "heizhi", "baheng", "qita"}) {
        for (int k = 0; k < 12; ++k) {
            const std::string n = std::to_string(k);
            auto colour = km::readFeatureImageStraight(app.file(group, n + ".mmp"));
            auto tmpl = km::readFeatureImageStraight(app.file(group, n + "p.mmp"));
            ASSERT_TRUE(colour.ok() && tmpl.ok()) << group << " " << n;
            EXPECT_EQ(colour->width(), tmpl->width()) << group << " " << n;
            long cover = 0;
            for (std::size_t i = 0; i < tmpl->pixelCount(); ++i)
                cover += km::pixelA(tmpl->data()[i]);
            EXPECT_GT(cover, 0) << group << " " << n << " leaves no mark";
        }
    }
    // the partial clear takes the layer's opacity to 0: a black template
    auto clear = km::readFeatureImageStraight(app.file("baheng", "12p.mmp"));
    ASSERT_TRUE(clear.ok());
    const km::Pixel centre = clear->at(clear->width() / 2, clear->height() / 2);
    EXPECT_EQ(km::pixelA(centre), 255);
    EXPECT_EQ(km::pixelR(centre), 0);
    // The two overlays in baheng must have the full canvas size of 380 by 480.
    for (const char* overlay : {"00.mmp", "00p.mmp"}) {
        auto bmp = km::readBmp(app.file("baheng", overlay));
        ASSERT_TRUE(bmp.ok()) << overlay;
        EXPECT_EQ(bmp->width(), 380);
        EXPECT_EQ(bmp->height(), 480);
    }
    // The airbrush dabs numbered 1 to 15 in penqiang must decode.
    for (int n = 1; n <= 15; ++n)
        EXPECT_TRUE(
            km::readFeatureImageStraight(app.file("penqiang", std::to_string(n) + ".mmp")).ok())
            << n;
    // Six icons must exist in ziyuan; only their presence is checked.
    for (const char* icon : {"hb", "pq", "mh", "fz", "tm", "xp"})
        EXPECT_TRUE(km::fileExists(app.file("ziyuan", std::string(icon) + ".ico"))) << icon;
}

} // namespace
