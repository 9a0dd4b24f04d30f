/*
 * Checks updateUserFolder, which brings a read-only delivered folder into a writable per-user
 * copy, and the two helpers it relies on, isUserOwnedFile and userDataFolder. Each test builds a
 * Delivery, runs the update once or twice and reads the copy back. A copy with no stamp is filled
 * by copying (copied set). A copy whose stamp matches the delivery's is left as it is. A newer
 * delivered stamp causes a merge (merged set) that replaces library files but keeps the kinds of
 * file the user owns.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/user_folder.h"
#include "platform/file_io.h"
#include "support/fixtures.h"

namespace km {
namespace {

namespace fs = std::filesystem;

// A delivered folder in the shape of an installation: library files, the user's own kinds of
// file as delivered (store, slot thumbnail and marks), the empty user and temp folders, and the
// delivery's stamp. Files are read-only, as under /usr/share.
struct Delivery {
    // root must be declared before dir and user, because members are initialised in declaration
    // order and both initialisers call root.file.
    test::TempDir root;
    std::string dir = root.file("share/kesmori");
    std::string user = root.file("data/kesmori");

    // The stamp is written last, after every folder and file, so a finished Delivery always
    // carries "build 1".
    Delivery() {
        for (const char* f : {"faxing", "ziyuan", "hx", "user", "temp", "xtmb"})
            fs::create_directories(dir + "/" + f);
        put("faxing/ze01.mmp", "hair 1");
        put("ziyuan/000.mmp", "empty image");
        put("ziyuan/qelvix.ini", "[hx]\r\nfaxingname=ze01.mmp\r\n");
        put("ziyuan/hx3.mmp", "delivered marks");
        put("ziyuan/hx3p.mmp", "delivered opacity");
        put("hx/hx1.bmp", "delivered thumb 1");
        put("hx/hx2.bmp", "delivered thumb 2");
        put("xtmb/a.mb", "template");
        put("hx.html", "<html></html>");
        stamp("build 1");
    }
    // A file written earlier is read-only, so owner write is added back before overwriting it.
    // Without that, the later d.put calls in the merge test would fail. Afterwards the file is set
    // read-only for everyone again.
    void put(const std::string& rel, const std::string& bytes) const {
        const std::string p = dir + "/" + rel;
        if (fs::exists(p))
            fs::permissions(p, fs::perms::owner_write, fs::perm_options::add);
        test::writeFileBytes(p, bytes);
        fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    // The stamp goes through put, so it is read-only like every other delivered file.
    void stamp(const std::string& s) const { put(kDeliveredStampFile, s); }
    // Reads a file from the user's copy, not from the delivery.
    std::string inCopy(const std::string& rel) const {
        return test::readFileBytes(user + "/" + rel);
    }
};

TEST(UserFolder, FirstStartCopiesEverythingWritable) {
    Delivery d;
    Result<UserFolderUpdate> u = updateUserFolder(d.dir, d.user);
    ASSERT_TRUE(u) << u.error();
    EXPECT_TRUE(u->copied);
    EXPECT_FALSE(u->merged);
    for (const char* rel : {"faxing/ze01.mmp", "ziyuan/000.mmp", "ziyuan/qelvix.ini",
                            "ziyuan/hx3.mmp", "hx/hx1.bmp", "xtmb/a.mb", "hx.html"}) {
        EXPECT_EQ(d.inCopy(rel), test::readFileBytes(d.dir + "/" + rel)) << rel;
        // The program writes into its folder; the delivery's read-only mode must not come along.
        EXPECT_NE(fs::status(d.user + "/" + rel).permissions() & fs::perms::owner_write,
                  fs::perms::none)
            << rel;
    }
    EXPECT_TRUE(fs::is_directory(d.user + "/user"));
    EXPECT_TRUE(fs::is_directory(d.user + "/temp"));
    // The delivered stamp is not copied under its own name. The copy records the delivery's stamp,
    // here "build 1", under kUserStampFile instead.
    EXPECT_FALSE(fs::exists(d.user + "/" + kDeliveredStampFile));
    EXPECT_EQ(d.inCopy(kUserStampFile), "build 1");
    // No temporary file of the copy is left behind.
    for (const auto& e : fs::recursive_directory_iterator(d.user))
        EXPECT_EQ(e.path().filename().string().find(kTempFileMarker), std::string::npos)
            << e.path();
}

// A removed file and an edited file in the copy survive the second run, which shows that nothing
// was copied again while the stamps matched.
TEST(UserFolder, SameDeliveryIsUsedAsItIs) {
    Delivery d;
    ASSERT_TRUE(updateUserFolder(d.dir, d.user));
    fs::remove(d.user + "/faxing/ze01.mmp");
    test::writeFileBytes(d.user + "/xtmb/a.mb", "changed here");
    Result<UserFolderUpdate> u = updateUserFolder(d.dir, d.user);
    ASSERT_TRUE(u) << u.error();
    EXPECT_FALSE(u->copied);
    EXPECT_FALSE(u->merged);
    EXPECT_FALSE(fs::exists(d.user + "/faxing/ze01.mmp"));
    EXPECT_EQ(d.inCopy("xtmb/a.mb"), "changed here");
}

TEST(UserFolder, NewerDeliveryIsMergedAroundTheUsersFiles) {
    Delivery d;
    ASSERT_TRUE(updateUserFolder(d.dir, d.user));
    // The user's work since the first start.
    test::writeFileBytes(d.user + "/user/mine.mb", "my template");
    test::writeFileBytes(d.user + "/ziyuan/qelvix.ini", "[hx1]\r\nfaxingname=mine.mmp\r\n");
    test::writeFileBytes(d.user + "/hx/hx1.bmp", "my thumb");
    test::writeFileBytes(d.user + "/ziyuan/hx3.mmp", "my marks");
    test::writeFileBytes(d.user + "/ziyuan/hx3p.mmp", "my opacity");
    fs::remove(d.user + "/hx/hx2.bmp");
    test::writeFileBytes(d.user + "/temp/huifu1.ini", "snapshot");
    // A newer library: changed, new and unchanged files.
    d.put("faxing/ze01.mmp", "hair 1, redrawn");
    d.put("faxing/ze02.mmp", "hair 2, new");
    d.put("ziyuan/000.mmp", "empty image, new");
    d.put("ziyuan/qelvix.ini", "[hx]\r\nfaxingname=ze02.mmp\r\n");
    d.put("hx/hx1.bmp", "new delivered thumb");
    d.put("ziyuan/hx3.mmp", "new delivered marks");
    // Only the changed stamp makes this run a merge. Without it, the run would take the
    // same-delivery path and none of the new files would arrive.
    d.stamp("build 2");

    Result<UserFolderUpdate> u = updateUserFolder(d.dir, d.user);
    ASSERT_TRUE(u) << u.error();
    EXPECT_FALSE(u->copied);
    EXPECT_TRUE(u->merged);
    struct Case {
        const char* rel;
        const char* expected;
    };
    // hx2.bmp was deleted by the user, and since its kind is user-owned but missing it is
    // delivered again. hx3p.mmp was not redelivered, yet the user's edit is checked as well. temp
    // files are left untouched.
    const Case cases[] = {
        {"faxing/ze01.mmp", "hair 1, redrawn"}, // library: replaced
        {"faxing/ze02.mmp", "hair 2, new"},     // library: added
        {"ziyuan/000.mmp", "empty image, new"}, // resource: replaced
        {"user/mine.mb", "my template"},        // the user's: kept
        {"ziyuan/qelvix.ini", "[hx1]\r\nfaxingname=mine.mmp\r\n"},
        {"hx/hx1.bmp", "my thumb"},
        {"ziyuan/hx3.mmp", "my marks"},
        {"ziyuan/hx3p.mmp", "my opacity"},
        {"hx/hx2.bmp", "delivered thumb 2"}, // the user's kind, missing: added
        {"temp/huifu1.ini", "snapshot"},     // not the delivery's business
    };
    for (const Case& c : cases)
        EXPECT_EQ(d.inCopy(c.rel), c.expected) << c.rel;
    EXPECT_EQ(d.inCopy(kUserStampFile), "build 2");
}

// With no stamp in the user's folder, the run counts as a first start. The library file "hal" is
// overwritten, but hx1.bmp, a user-owned kind, keeps what was saved.
TEST(UserFolder, InterruptedFirstCopyIsRedoneKeepingWhatTheUserMade) {
    Delivery d;
    // A first start that died before the stamp: some files there, one of them a user's save.
    fs::create_directories(d.user + "/faxing");
    fs::create_directories(d.user + "/hx");
    test::writeFileBytes(d.user + "/faxing/ze01.mmp", "hal");
    test::writeFileBytes(d.user + "/hx/hx1.bmp", "saved meanwhile");
    Result<UserFolderUpdate> u = updateUserFolder(d.dir, d.user);
    ASSERT_TRUE(u) << u.error();
    EXPECT_TRUE(u->copied);
    EXPECT_EQ(d.inCopy("faxing/ze01.mmp"), "hair 1");
    EXPECT_EQ(d.inCopy("hx/hx1.bmp"), "saved meanwhile");
    EXPECT_EQ(d.inCopy("hx/hx2.bmp"), "delivered thumb 2");
}

// The first call fails on a delivery folder that does not exist. The second fails because a
// regular file stands where a parent folder of the user's copy must be created.
TEST(UserFolder, FailuresNameTheFolder) {
    Delivery d;
    Result<UserFolderUpdate> missing = updateUserFolder(d.root.file("nowhere"), d.user);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("nowhere"), std::string::npos);
    // A file where the user's folder should be.
    test::writeFileBytes(d.root.file("blocked"), "x");
    Result<UserFolderUpdate> blocked = updateUserFolder(d.dir, d.root.file("blocked/kesmori"));
    ASSERT_FALSE(blocked);
    EXPECT_NE(blocked.error().find("blocked"), std::string::npos);
}

// The cases show what counts as user-owned: anything below user/, numbered hx thumbnails,
// ziyuan/qelvix.ini, and ziyuan/hx<n>.mmp with its p variant. ziyuan/hx.mmp without a number, a
// top-level qelvix.ini and a "users/" prefix are not user-owned.
TEST(UserFolder, UserOwnedFiles) {
    struct Case {
        const char* rel;
        bool owned;
    };
    const Case cases[] = {
        {"user/a.mb", true},         {"user/sub/b.bmp", true}, {"hx/hx10.bmp", true},
        {"ziyuan/qelvix.ini", true}, {"ziyuan/hx1.mmp", true}, {"ziyuan/hx10p.mmp", true},
        {"ziyuan/000.mmp", false},   {"ziyuan/fz.ico", false}, {"ziyuan/hx.mmp", false},
        {"faxing/ze01.mmp", false},  {"xtmb/a.mb", false},     {"hx.html", false},
        {"users/a.mb", false},       {"qelvix.ini", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isUserOwnedFile(c.rel), c.owned) << c.rel;
}

// An absolute XDG data folder gets kesmori appended. An unset, empty or relative one falls back to
// home/.local/share/kesmori. With no usable home, the result is empty.
TEST(UserFolder, DataFolderFollowsXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/x/data", "/home/u", "/x/data/kesmori"},
        {nullptr, "/home/u", "/home/u/.local/share/kesmori"},
        {"", "/home/u", "/home/u/.local/share/kesmori"},
        {"relative/data", "/home/u", "/home/u/.local/share/kesmori"}, // must be absolute
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    // Null pointers are printed as "(unset)", because streaming a null char pointer is undefined.
    for (const Case& c : cases)
        EXPECT_EQ(userDataFolder(c.xdg, c.home), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

} // namespace
} // namespace km
