#include <gtest/gtest.h>

#include "print/rtf.h"

namespace km {
namespace {

TEST(Rtf, WrittenTextReadsBackUnchanged) {
    struct Row {
        const char* what;
        std::string text;
        int halfPoints;
        std::string font;
    };
    const Row rows[] = {
        {"Chinese title", "请在此输入标题", 32, "SimSun"},
        {"ASCII", "Suspect seen at 10:30 near gate 4.", 18, "SimSun"},
        {"braces and backslashes", "C:\\temp\\{a}} {\\par} \\'d6 \\u20013?", 24, "SimSun"},
        {"empty text", "", 18, "SimSun"},
        {"paragraphs and blank lines", "第一段\n\n第三段：身高 175，男\n", 18, "宋体"},
        {"tab and full-width punctuation", "姓名\t张三（化名）。", 24, "Noto Serif CJK SC"},
        {"beyond the basic plane", "𠀋 and 😀", 20, "SimSun"},
        {"only newlines", "\n\n", 24, "SimSun"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::string bytes = writeRtf({r.text, r.halfPoints, r.font});
        for (char c : bytes)
            ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "rich text is 7-bit";
        const Result<RtfText> back = readRtf(bytes);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back->text, r.text);
        EXPECT_EQ(back->halfPoints, r.halfPoints);
        EXPECT_EQ(back->fontName, r.font);
    }
}

TEST(Rtf, ChineseIsWrittenAsUnicodeEscapesWithAFallback) {
    const std::string bytes = writeRtf({"中，", 24, "SimSun"});
    EXPECT_NE(bytes.find("\\u20013?\\u-244?"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.rfind("{\\rtf1", 0), 0u);
}

// What a word processor on a Chinese system writes for plain paragraphs: code page 936, a
// GB2312 font named in GBK bytes, the text as \'hh bytes.
const std::string kWordProcessorFile =
    "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052"
    "{\\fonttbl{\\f0\\fnil\\fprq2\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
    "{\\f1\\fnil\\fcharset0 Arial;}}\r\n"
    "{\\colortbl ;\\red0\\green0\\blue0;}\r\n"
    "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
    "\\pard\\sa200\\sl276\\slmult1\\lang2052\\f0\\fs44 "
    "\\'cf\\'d3\\'d2\\'c9\\'c8\\'cb\\f1\\lang1033 "
    "A\\f0\\lang2052\\'a3\\'ac\\'c9\\'ed\\'b8\\'df 175\\par\r\n"
    "\\'c4\\'d0\\par\r\n}\r\n";

TEST(Rtf, ReadsGbkByteEscapesOfAChineseWordProcessor) {
    const Result<RtfText> t = readRtf(kWordProcessorFile);
    ASSERT_TRUE(t.ok()) << t.error();
    EXPECT_EQ(t->text, "嫌疑人A，身高 175\n男");
    EXPECT_EQ(t->halfPoints, 44);
    EXPECT_EQ(t->fontName, "宋体");
}

// What an office suite writes: a Latin code page, the text as \uN with two fallback bytes
// (\uc2), style and information tables whose text is not part of the document.
const std::string kOfficeSuiteFile =
    "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff31507\\deff0"
    "{\\fonttbl{\\f0\\fbidi \\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}"
    "Times New Roman;}{\\f13\\fbidi \\fnil\\fcharset134\\fprq2 SimSun{\\*\\falt \\'cb\\'ce"
    "\\'cc\\'e5};}}\r\n"
    "{\\stylesheet{\\ql \\f0\\fs24 \\snext0 Normal;}{\\*\\cs10 \\additive Default Paragraph "
    "Font;}}\r\n"
    "{\\info{\\title \\u20013?}{\\author Nobody}}\r\n"
    "\\pard\\plain \\ltrpar\\ql \\f13\\fs30\\lang1033\\langfe2052 "
    "{\\uc2\\u20013\\'d6\\'d0\\u25991\\'ce\\'c4 \\f0 caf\\'e9 \\{x\\}\\~!}"
    "{\\rtlch\\fcs1 \\af0 \\par }\r\n"
    "\\pard \\uc2\\u-244\\'a3\\'ac\\line end\\par }";

TEST(Rtf, ReadsUnicodeEscapesOfAnOfficeSuite) {
    const Result<RtfText> t = readRtf(kOfficeSuiteFile);
    ASSERT_TRUE(t.ok()) << t.error();
    EXPECT_EQ(t->text, "中文 café {x}\xC2\xA0!\n，\nend");
    EXPECT_EQ(t->halfPoints, 30);
    EXPECT_EQ(t->fontName, "SimSun");
}

// The writer never writes a carriage return (paragraphs are \par), so one that arrives escaped
// is dropped on reading; otherwise the text would change at the next save and load.
TEST(Rtf, EscapedCarriageReturnsAreDropped) {
    struct Row {
        const char* what;
        std::string bytes;
        std::string text;
        bool whole; // else the text holds it: a broken GB18030 lead byte decodes to a stand-in
    };
    const Row rows[] = {
        {"unicode escape", "{\\rtf1\\uc1 a\\u13?b\\par\r\n}", "ab", true},
        {"code-page byte", "{\\rtf1\\ansi\\ansicpg936 a\\'0db\\par\r\n}", "ab", true},
        {"inside a GB18030 pair", "{\\rtf1\\ansi\\ansicpg936 \\'d6\\'0d\\'ce\\'c4\\par\r\n}",
         "\xe6\x96\x87", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const Result<RtfText> t = readRtf(r.bytes);
        ASSERT_TRUE(t.ok()) << t.error();
        EXPECT_EQ(t->text.find('\r'), std::string::npos);
        if (r.whole)
            EXPECT_EQ(t->text, r.text);
        else
            EXPECT_NE(t->text.find(r.text), std::string::npos) << t->text;
        const Result<RtfText> again = readRtf(writeRtf(*t));
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(again->text, t->text);
    }
}

TEST(Rtf, MalformedFilesAreRefused) {
    struct Row {
        const char* what;
        std::string bytes;
    };
    const Row rows[] = {
        {"plain text", "请在此输入标题"},
        {"empty", ""},
        {"unclosed group", "{\\rtf1\\ansi {\\b bold} text"},
        {"cut byte escape", "{\\rtf1 abc\\'d"},
        {"bad hex", "{\\rtf1 abc\\'zz}"},
        {"backslash at the end", "{\\rtf1 abc\\"},
        {"text after the document", "{\\rtf1 abc} more"},
        {"minus without number", "{\\rtf1\\fs- abc}"},
        {"nesting without end", "{\\rtf1" + std::string(100000, '{')},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const Result<RtfText> t = readRtf(r.bytes);
        ASSERT_FALSE(t.ok());
        EXPECT_FALSE(t.error().empty());
    }
}

// A file cut anywhere (a failed copy, a full disk) is refused, never read past its end.
TEST(Rtf, EveryCutShortFileIsRefused) {
    for (const std::string& file :
         {kWordProcessorFile, kOfficeSuiteFile, writeRtf({"协查 {x} \\ 😀", 24, "宋体"})}) {
        const std::size_t end = file.find_last_of('}');
        for (std::size_t n = 0; n < end; ++n)
            ASSERT_FALSE(readRtf(std::string_view(file).substr(0, n)).ok()) << n;
        EXPECT_TRUE(readRtf(file).ok());
    }
}

} // namespace
} // namespace km
