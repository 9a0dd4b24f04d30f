/*
 * Checks the caption pair on disk. saveCaptions writes the title to the given path and the body to
 * the same path with "2" appended, and loadCaptions reads both back. A load fails naming whichever
 * half is missing or malformed, and a save that cannot write the second file leaves the earlier
 * pair in place.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "print/captions.h"
#include "support/fixtures.h"

namespace km {
namespace {

TEST(Captions, SavedPairLoadsBackIntoBothBoxes) {
    test::TempDir dir;
    const std::string path = dir.file("通缉令.rtf");
    // Each caption is its text, its size in half points (32 is 16 pt, 18 is 9 pt) and a font name;
    // the newline in the body checks that line breaks survive the round trip.
    const Captions c{{"协查通报", 32, "SimSun"}, {"男，约三十岁\n身高 175", 18, "SimSun"}};
    ASSERT_TRUE(saveCaptions(path, c));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::exists(path + "2"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              2)
        << "no temporary files left";
    const Result<Captions> back = loadCaptions(path);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->title.text, "协查通报");
    EXPECT_EQ(back->title.halfPoints, 32);
    EXPECT_EQ(back->body.text, "男，约三十岁\n身高 175");
    EXPECT_EQ(back->body.halfPoints, 18);
}

TEST(Captions, ABadHalfFailsNamingThatFile) {
    struct Row {
        const char* what;
        bool writeTitle, writeBody;
        std::string titleBytes, bodyBytes;
        const char* namedSuffix;
    };
    const std::string good = writeRtf({"标题", 32, "SimSun"});
    // Each row writes some of the two files and names the one the error message must mention; good
    // is a valid title file, reused as either half.
    const Row rows[] = {
        {"body missing", true, false, good, "", "x.rtf2"},
        {"title missing", false, true, "", good, "x.rtf"},
        {"body not rich text", true, true, good, "plain words", "x.rtf2"},
        {"title cut short", true, true, "{\\rtf1 abc", good, "x.rtf"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        test::TempDir dir;
        if (r.writeTitle)
            test::writeFileBytes(dir.file("x.rtf"), r.titleBytes);
        if (r.writeBody)
            test::writeFileBytes(dir.file("x.rtf2"), r.bodyBytes);
        const Result<Captions> c = loadCaptions(dir.file("x.rtf"));
        ASSERT_FALSE(c.ok());
        const std::string named = dir.file(r.namedSuffix);
        const std::string& msg = c.error();
        const std::size_t at = msg.find(named);
        ASSERT_NE(at, std::string::npos) << msg;
        // "x.rtf" must not be matched as the start of "x.rtf2".
        EXPECT_TRUE(at + named.size() == msg.size() || msg[at + named.size()] != '2') << msg;
    }
}

TEST(Captions, AFailedSaveKeepsTheOldPair) {
    test::TempDir dir;
    const std::string path = dir.file("x.rtf");
    ASSERT_TRUE(saveCaptions(path, {{"旧标题", 32, ""}, {"旧正文", 18, ""}}));
    // A folder where the body file would go makes the second file impossible to write.
    std::filesystem::remove(path + "2");
    std::filesystem::create_directory(path + "2");
    EXPECT_FALSE(saveCaptions(path, {{"新标题", 32, ""}, {"新正文", 18, ""}}));
    EXPECT_NE(test::readFileBytes(path).find("\\u26087?"), std::string::npos) << "old title kept";
}

} // namespace
} // namespace km
