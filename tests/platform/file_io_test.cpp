/*
 * Tests reading a whole file under a size cap, and replacing either one file or a group of files.
 * The checks cover exact bytes, error messages that name the file, kept permissions and link
 * targets, and failures that leave the old contents in place with no temporary files behind.
 */
#include "platform/file_io.h"

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/dirlist.h"
#include "support/fixtures.h"

namespace fs = std::filesystem;

namespace km {
namespace {

TEST(ReadWholeFile, BytesAndErrors) {
    test::TempDir dir;
    // A NUL, CR LF and 0xFF show that the read is binary; the explicit length of 6 keeps the
    // string from stopping at the NUL.
    const std::string bytes("a\0b\r\n\xFF", 6);
    test::writeFileBytes(dir.file("f"), bytes);
    Result<std::string> r = readWholeFile(dir.file("f"), 100);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(*r, bytes);

    // The 6-byte file exceeds a cap of 5 and is refused.
    EXPECT_FALSE(readWholeFile(dir.file("f"), 5).ok()); // larger than allowed
    Result<std::string> missing = readWholeFile(dir.file("none"), 100);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("none"), std::string::npos) << missing.error();
    // A folder cannot be read as a file.
    EXPECT_FALSE(readWholeFile(dir.path(), 100).ok());
}

TEST(WriteFileReplacing, CreatesReplacesAndKeepsPermissions) {
    test::TempDir dir;
    const std::string path = dir.file("slot.ini");
    ASSERT_TRUE(writeFileReplacing(path, "one").ok());
    EXPECT_EQ(test::readFileBytes(path), "one");
    ::chmod(path.c_str(), 0640);
    // This write replaces an existing file whose mode was changed to 0640. The new file must carry
    // the same mode, and only "slot.ini" may remain in the folder.
    ASSERT_TRUE(writeFileReplacing(path, "two").ok());
    EXPECT_EQ(test::readFileBytes(path), "two");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(listFiles(dir.path()), std::vector<std::string>{"slot.ini"});
}

TEST(WriteFileReplacing, ThroughALinkTheTargetChanges) {
    test::TempDir dir;
    test::writeFileBytes(dir.file("real.ini"), "old");
    fs::create_symlink(dir.file("real.ini"), dir.file("link.ini"));
    // The write follows the link: the target receives the bytes and the link stays a link.
    ASSERT_TRUE(writeFileReplacing(dir.file("link.ini"), "new").ok());
    EXPECT_TRUE(fs::is_symlink(dir.file("link.ini")));
    EXPECT_EQ(test::readFileBytes(dir.file("real.ini")), "new");
}

TEST(WriteFileReplacing, FailuresLeaveTheOldStateAndSaySo) {
    test::TempDir dir;
    const Status missingFolder = writeFileReplacing(dir.file("no/x.bmp"), "x");
    EXPECT_FALSE(missingFolder.ok());
    EXPECT_NE(missingFolder.message.find("x.bmp"), std::string::npos) << missingFolder.message;

    // A folder in the way cannot be replaced by a file.
    fs::create_directory(dir.file("busy"));
    test::writeFileBytes(dir.file("busy/inside"), "keep");
    // The folder's contents stay intact. Because listFiles shows only files, an empty list proves
    // that no temporary file was left behind.
    EXPECT_FALSE(writeFileReplacing(dir.file("busy"), "x").ok());
    EXPECT_EQ(test::readFileBytes(dir.file("busy/inside")), "keep");
    EXPECT_EQ(listFiles(dir.path()), std::vector<std::string>{}); // no temporary file left

    // An empty path, or a path ending in '/', names no file.
    EXPECT_FALSE(writeFileReplacing("", "x").ok());
    EXPECT_FALSE(writeFileReplacing(dir.path() + "/", "x").ok());
}

// When the second target's folder is missing, the first file keeps its old bytes and no extra file
// appears. Once both targets can be written, both change.
TEST(WriteFilesReplacing, AGroupIsWrittenWholeOrNotAtAll) {
    test::TempDir dir;
    test::writeFileBytes(dir.file("a.mbt"), "old picture");
    test::writeFileBytes(dir.file("a.mb"), "old description");
    // The last file cannot be written: nothing is renamed, no temporary file stays behind.
    const Status failed = writeFilesReplacing(
        {{dir.file("a.mbt"), "new picture"}, {dir.file("missing/a.mb"), "new description"}});
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.message.find("a.mb"), std::string::npos) << failed.message;
    EXPECT_EQ(test::readFileBytes(dir.file("a.mbt")), "old picture");
    EXPECT_EQ(listFiles(dir.path()), (std::vector<std::string>{"a.mb", "a.mbt"}));

    ASSERT_TRUE(writeFilesReplacing(
                    {{dir.file("a.mbt"), "new picture"}, {dir.file("a.mb"), "new description"}})
                    .ok());
    EXPECT_EQ(test::readFileBytes(dir.file("a.mbt")), "new picture");
    EXPECT_EQ(test::readFileBytes(dir.file("a.mb")), "new description");
    EXPECT_EQ(listFiles(dir.path()), (std::vector<std::string>{"a.mb", "a.mbt"}));
}

} // namespace
} // namespace km
