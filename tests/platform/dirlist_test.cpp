/*
 * Tests the folder helpers: wildcard matching of names, sorted listing and first-match lookup,
 * deletion by pattern, existence checks, folder creation, and splitting and joining paths. Each
 * test builds its files in its own test::TempDir, so the tests share no state and need no order.
 */
#include "platform/dirlist.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fixtures.h"

namespace fs = std::filesystem;

namespace km {
namespace {

using Names = std::vector<std::string>;

// '*' matches any run of characters, including none, ASCII letters match without regard to case,
// '?' matches only itself, and the whole name must be used, so "*.mmp" rejects "x.mmpx". The
// matcher must retry later positions: "a*b*c" matches "aXbYbZc" only through the second 'b', and
// "a*a" fails on "a" because the two letters cannot share one character.
TEST(WildcardMatch, Table) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*", "", true},
        {"*", "anything.mmp", true},
        {"", "", true},
        {"", "a", false},
        {"b*.mmp", "B01.MMP", true},
        {"Ce*.mmp", "ce01.mmp", true},
        {"ce*.mmp", "cm01.mmp", false},
        {"*.mmp", "x.mmpx", false},
        {"*.mmp", ".mmp", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"a*a", "a", false},
        {"a*a", "aa", true},
        {"**x", "yx", true},
        {"*n??.mmp", "zn01.mmp", false}, // '?' is an ordinary character
        {"b?1", "b?1", true},
        {"b?1", "bx1", false},
        {"中*", "中文.mmp", true},
        {"huifu*.ini", "HUIFU12.INI", true},
        {"000.", "000.mmp", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

// Names compare without case first, so "A", "a" and "a1" group together; ties are then ordered by
// bytes, putting "A" (0x41) before "a" (0x61). Digits and '_' sort before every letter.
TEST(ListFiles, OrderIgnoresCaseThenBytes) {
    test::TempDir dir;
    for (const char* n :
         {"b.mmp", "a1.mmp", "C.mmp", "a.mmp", "A.mmp", "_x.mmp", "Z9.mmp", "0.mmp"})
        test::writeFileBytes(dir.file(n), "x");
    EXPECT_EQ(listFiles(dir.path()),
              (Names{"0.mmp", "_x.mmp", "A.mmp", "a.mmp", "a1.mmp", "b.mmp", "C.mmp", "Z9.mmp"}));
    EXPECT_EQ(listFiles(dir.path(), "A*"), (Names{"A.mmp", "a.mmp", "a1.mmp"}));
    // firstMatch takes the first name in this same order, or gives std::nullopt when nothing
    // matches.
    EXPECT_EQ(firstMatch(dir.path(), "c*"), "C.mmp");
    EXPECT_EQ(firstMatch(dir.path(), "q*"), std::nullopt);
}

// Only regular files are listed, and links are followed: "link.mmp" counts, but a folder, a link
// to that folder and a dangling link do not. A missing path or a path to a file gives an empty
// list, not an error.
TEST(ListFiles, FilesOnly) {
    test::TempDir dir;
    test::writeFileBytes(dir.file("file.mmp"), "x");
    fs::create_directory(dir.file("folder.mmp"));
    fs::create_symlink(dir.file("file.mmp"), dir.file("link.mmp"));
    fs::create_symlink(dir.file("folder.mmp"), dir.file("dirlink.mmp"));
    fs::create_symlink(dir.file("gone.mmp"), dir.file("dangling.mmp"));
    EXPECT_EQ(listFiles(dir.path(), "*.mmp"), (Names{"file.mmp", "link.mmp"}));
    EXPECT_EQ(listFiles(dir.file("missing")), Names{});
    EXPECT_EQ(listFiles(dir.file("file.mmp")), Names{}); // not a folder
}

// deleteFiles returns how many entries it removed and stays on one level. A matching link is
// removed while its target stays, folders survive even "*", and a missing folder gives 0.
TEST(DeleteFiles, MatchingFilesOnly) {
    test::TempDir dir;
    for (const char* n : {"huifu1.ini", "HUIFU2.INI", "keep.bmp", "target.txt"})
        test::writeFileBytes(dir.file(n), "x");
    test::writeFileBytes(dir.file("sub/inner.ini"), "x");
    fs::create_symlink(dir.file("target.txt"), dir.file("link.ini"));

    EXPECT_EQ(deleteFiles(dir.path(), "*.ini"), 3); // two files and the link
    EXPECT_EQ(listFiles(dir.path()), (Names{"keep.bmp", "target.txt"}));
    EXPECT_TRUE(fileExists(dir.file("sub/inner.ini")));

    EXPECT_EQ(deleteFiles(dir.path(), "*"), 2);
    EXPECT_TRUE(folderExists(dir.file("sub")));
    EXPECT_EQ(deleteFiles(dir.file("missing"), "*"), 0);
}

TEST(Paths, ExistenceAndFolders) {
    test::TempDir dir;
    test::writeFileBytes(dir.file("f"), "x");
    EXPECT_TRUE(fileExists(dir.file("f")));
    EXPECT_FALSE(fileExists(dir.path()));
    EXPECT_FALSE(fileExists(dir.file("none")));
    EXPECT_FALSE(fileExists(""));
    EXPECT_TRUE(folderExists(dir.path()));
    EXPECT_FALSE(folderExists(dir.file("f")));

    // ensureFolder creates missing parents, succeeds when the folder already exists, and fails
    // beneath a file or for an empty path.
    EXPECT_TRUE(ensureFolder(dir.file("a/b/c")));
    EXPECT_TRUE(folderExists(dir.file("a/b/c")));
    EXPECT_TRUE(ensureFolder(dir.file("a/b/c")));  // already there
    EXPECT_FALSE(ensureFolder(dir.file("f/sub"))); // below a file
    EXPECT_FALSE(ensureFolder(""));
}

// fileNamePart returns what follows the last '/'. joinPath collapses the slashes where the two
// parts meet, keeps a root "/", and returns the name alone when the folder is empty.
TEST(Paths, NamePartAndJoin) {
    EXPECT_EQ(fileNamePart("/app/bizi/c01.mmp"), "c01.mmp");
    EXPECT_EQ(fileNamePart("c01.mmp"), "c01.mmp");
    EXPECT_EQ(fileNamePart("/app/bizi/"), "");
    struct Case {
        const char* folder;
        const char* name;
        const char* want;
    };
    const Case cases[] = {
        {"/app", "bizi", "/app/bizi"},    {"/app/", "bizi", "/app/bizi"},
        {"/app//", "/bizi", "/app/bizi"}, {"/", "tmp", "/tmp"},
        {"", "x.mmp", "x.mmp"},           {"rel", "a/b.mmp", "rel/a/b.mmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joinPath(c.folder, c.name), c.want) << c.folder << " + " << c.name;
}

} // namespace
} // namespace km
