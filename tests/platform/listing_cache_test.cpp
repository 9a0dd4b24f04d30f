#include "platform/listing_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include "platform/dirlist.h"
#include "support/fixtures.h"

namespace km {
namespace {

namespace fs = std::filesystem;

// Gives the folder times an hour in the past, so its listing is trusted until it changes.
void settleFolder(const std::string& folder) {
    fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

TEST(ListingCache, UnchangedFolderIsListedOnce) {
    test::TempDir dir;
    test::writeFileBytes(dir.file("b02.mmp"), "x");
    test::writeFileBytes(dir.file("A01.mmp"), "x");
    settleFolder(dir.path());
    ListingCache cache;
    const std::vector<std::string> want{"A01.mmp", "b02.mmp"};
    EXPECT_EQ(cache.list(dir.path()), want);
    EXPECT_EQ(cache.list(dir.path()), want);
    EXPECT_EQ(cache.listings(), 1u);
}

TEST(ListingCache, ChangedFolderIsListedAgain) {
    struct Case {
        const char* name;
        std::function<void(const test::TempDir&)> change;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"file added",
         [](const test::TempDir& d) { test::writeFileBytes(d.file("c03.mmp"), "x"); },
         {"a01.mmp", "b02.mmp", "c03.mmp"}},
        {"file removed",
         [](const test::TempDir& d) { fs::remove(d.file("a01.mmp")); },
         {"b02.mmp"}},
        {"file renamed",
         [](const test::TempDir& d) { fs::rename(d.file("b02.mmp"), d.file("z09.mmp")); },
         {"a01.mmp", "z09.mmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        test::writeFileBytes(dir.file("a01.mmp"), "x");
        test::writeFileBytes(dir.file("b02.mmp"), "x");
        settleFolder(dir.path());
        ListingCache cache;
        EXPECT_EQ(cache.list(dir.path()), (std::vector<std::string>{"a01.mmp", "b02.mmp"}));
        c.change(dir);
        EXPECT_EQ(cache.list(dir.path()), c.after);
        // A second change at once, within the same tick of the folder's clock: the folder is
        // still settling, so it is listed again and the change is seen too.
        test::writeFileBytes(dir.file("e05.mmp"), "x");
        std::vector<std::string> later = c.after;
        later.push_back("e05.mmp");
        std::sort(later.begin(), later.end()); // lower-case names: listing order
        EXPECT_EQ(cache.list(dir.path()), later);
    }
}

TEST(ListingCache, MissingFolderListsNothingUntilItExists) {
    test::TempDir dir;
    const std::string folder = dir.file("later");
    ListingCache cache;
    EXPECT_TRUE(cache.list(folder).empty());
    fs::create_directory(folder);
    test::writeFileBytes(folder + "/a01.mmp", "x");
    EXPECT_EQ(cache.list(folder), std::vector<std::string>{"a01.mmp"});
}

} // namespace
} // namespace km
