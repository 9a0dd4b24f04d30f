/*
 * Tests INI access by two routes: iniWrite and iniRead open the file on each call, while
 * IniDocument loads the bytes once, answers get, getAll and hasSection, applies set, and turns
 * back into bytes through toBytes or save. Files are stored as GB18030 with CRLF line endings,
 * while text crosses the API as UTF-8. A write changes only the affected line or inserts one line,
 * copies every other line byte for byte, and refuses any key, section or value that would not read
 * back as given. Several tests compare the two routes, so per-file calls and batched document
 * edits must produce identical bytes.
 */
#include "platform/ini.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dirlist.h"
#include "support/fixtures.h"

namespace km {
namespace {

using test::readFileBytes;
using test::TempDir;
using test::writeFileBytes;

// A missing file is created. Each new section is appended with its header, and each new key goes
// after the last key of its section, all ending in CRLF.
TEST(IniWrite, NewFileBytes) {
    TempDir dir;
    const std::string path = dir.file("new.ini");
    ASSERT_TRUE(iniWrite(path, "hx1", "woman", "False").ok());
    EXPECT_EQ(readFileBytes(path), "[hx1]\r\nwoman=False\r\n");
    ASSERT_TRUE(iniWrite(path, "hx1", "faxingname", "ze01.mmp").ok());
    ASSERT_TRUE(iniWrite(path, "hx2", "woman", "True").ok());
    EXPECT_EQ(readFileBytes(path),
              "[hx1]\r\nwoman=False\r\nfaxingname=ze01.mmp\r\n[hx2]\r\nwoman=True\r\n");
}

// Each case: the file before, one write, the file after.
struct WriteCase {
    const char* name;
    std::string before;
    std::string section, key, value;
    std::string after;
};

// New keys go after the last non-blank line of their section, comments included, and before the
// blank lines that close it. New sections go at the very end, after any blank lines. A replaced
// line loses its padding but keeps the file's spelling of the key. Only the first of two sections
// with the same name is edited. A bare word without '=' counts as the key, but a commented line
// does not. LF-only and unterminated files come back with CRLF throughout. Keys above the first
// header belong to no section.
TEST(IniWrite, EditsTheFileLikeTheProfileCalls) {
    const WriteCase cases[] = {
        {"existing key replaced in place", "[a]\r\nk1=1\r\nk2=2\r\n[b]\r\nk1=x\r\n", "a", "k1", "9",
         "[a]\r\nk1=9\r\nk2=2\r\n[b]\r\nk1=x\r\n"},
        {"new key after the section's last line", "[a]\r\nk1=1\r\n[b]\r\nk1=x\r\n", "a", "k2", "2",
         "[a]\r\nk1=1\r\nk2=2\r\n[b]\r\nk1=x\r\n"},
        {"new key before the blank lines ending its section",
         "[a]\r\nk1=1\r\n\r\n\r\n[b]\r\nx=1\r\n", "a", "k2", "2",
         "[a]\r\nk1=1\r\nk2=2\r\n\r\n\r\n[b]\r\nx=1\r\n"},
        {"new key after a trailing comment", "[a]\r\nk1=1\r\n;note\r\n[b]\r\n", "a", "k2", "2",
         "[a]\r\nk1=1\r\n;note\r\nk2=2\r\n[b]\r\n"},
        {"new key into an empty section", "[a]\r\n\r\n[b]\r\n", "a", "k", "v",
         "[a]\r\nk=v\r\n\r\n[b]\r\n"},
        {"new section at the end, no blank line", "[a]\r\nk=1\r\n", "b", "k", "2",
         "[a]\r\nk=1\r\n[b]\r\nk=2\r\n"},
        {"new section after trailing blank lines", "[a]\r\nk=1\r\n\r\n", "b", "k", "2",
         "[a]\r\nk=1\r\n\r\n[b]\r\nk=2\r\n"},
        {"names match without case, spelling kept", "[HX]\r\n  FaXingName = old \r\n", "hx",
         "faxingname", "new", "[HX]\r\nFaXingName=new\r\n"},
        {"empty value", "[a]\r\nk=1\r\n", "a", "k", "", "[a]\r\nk=\r\n"},
        {"line without '=' becomes the key", "[a]\r\nk\r\n", "a", "k", "v", "[a]\r\nk=v\r\n"},
        {"only the first of two equal sections", "[a]\r\nk=1\r\n[A]\r\nk=2\r\n", "a", "k", "3",
         "[a]\r\nk=3\r\n[A]\r\nk=2\r\n"},
        {"comment with the key's name is not the key", "[a]\r\n;k=1\r\n", "a", "k", "2",
         "[a]\r\n;k=1\r\nk=2\r\n"},
        {"LF file is written back with CRLF", "[a]\nk=1\nj=2\n", "a", "j", "3",
         "[a]\r\nk=1\r\nj=3\r\n"},
        {"no newline at the end", "[a]\r\nk=1", "a", "j", "2", "[a]\r\nk=1\r\nj=2\r\n"},
        {"keys before any section are left alone", "k=0\r\n[a]\r\n", "a", "k", "1",
         "k=0\r\n[a]\r\nk=1\r\n"},
    };
    // One file is rewritten for each case, so every case starts from its own bytes.
    TempDir dir;
    for (const WriteCase& c : cases) {
        const std::string path = dir.file("case.ini");
        writeFileBytes(path, c.before);
        ASSERT_TRUE(iniWrite(path, c.section, c.key, c.value).ok()) << c.name;
        EXPECT_EQ(readFileBytes(path), c.after) << c.name;
    }
}

// Names match without regard to case, and spaces around keys and values are trimmed. One pair of
// matching quotes, double or single, is removed and the spaces inside it are kept; mismatched or
// lone quotes stay. Only the first '=' splits, so "eq" gives "a=b". The first of duplicate keys
// wins. Lines starting with ';', and lines without '=', give the default. A header is the trimmed
// text between '[' and its last ']', and anything after it is ignored; only the first section with
// a given name is searched.
TEST(IniRead, Conventions) {
    const std::string file = "top=0\r\n"
                             "; comment\r\n"
                             "[hx]\r\n"
                             "  spaced   =   value with spaces   \r\n"
                             "dq=\"  quoted  \"\r\n"
                             "sq='x'\r\n"
                             "mixed=\"x'\r\n"
                             "lonequote=\"\r\n"
                             "empty=\r\n"
                             "noequals\r\n"
                             ";commented=1\r\n"
                             "eq=a=b\r\n"
                             "dup=first\r\n"
                             "DUP=second\r\n"
                             "[ other ] trailing\r\n"
                             "k=other\r\n"
                             "[HX]\r\n"
                             "late=never\r\n"
                             "[brackets]]\r\n"
                             "k=b\r\n";
    const IniDocument doc = IniDocument::fromBytes(file);
    struct Case {
        std::string section, key, want;
    };
    const Case cases[] = {
        {"hx", "spaced", "value with spaces"},
        {"hx", "dq", "  quoted  "},
        {"hx", "sq", "x"},
        {"hx", "mixed", "\"x'"},
        {"hx", "lonequote", "\""},
        {"hx", "empty", ""},
        {"hx", "noequals", "DEFAULT"},
        {"hx", ";commented", "DEFAULT"},
        {"hx", "commented", "DEFAULT"},
        {"hx", "eq", "a=b"},
        {"hx", "dup", "first"},
        {"Hx", "Dup", "first"},
        {"hx", "late", "DEFAULT"}, // only in the second [HX]
        {"hx", "top", "DEFAULT"},
        {"hx", "missing", "DEFAULT"},
        {"other", "k", "other"},
        {"brackets]", "k", "b"},
        {"nosuch", "k", "DEFAULT"},
    };
    // The default is passed explicitly so that a missing key can be told apart from an empty
    // value, as with "empty".
    for (const Case& c : cases)
        EXPECT_EQ(doc.get(c.section, c.key, "DEFAULT"), c.want) << c.section << "/" << c.key;
    EXPECT_TRUE(doc.hasSection("HX"));
    EXPECT_TRUE(doc.hasSection("other"));
    EXPECT_FALSE(doc.hasSection("nosuch"));
}

// All three line endings split lines. A blank line between sections, or a missing final newline,
// changes nothing.
TEST(IniRead, LineEndings) {
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        const std::string e = eol;
        const IniDocument doc =
            IniDocument::fromBytes("[a]" + e + "k=1" + e + e + "[b]" + e + "k=2");
        EXPECT_EQ(doc.get("a", "k"), "1");
        EXPECT_EQ(doc.get("b", "k"), "2");
    }
}

// iniRead returns the given default, or "" when none is given, for a missing path or a folder, and
// it never creates the file.
TEST(IniRead, MissingFileAndDefaults) {
    TempDir dir;
    EXPECT_EQ(iniRead(dir.file("none.ini"), "hx", "k", "dflt"), "dflt");
    EXPECT_EQ(iniRead(dir.file("none.ini"), "hx", "k"), "");
    EXPECT_EQ(iniRead(dir.path(), "hx", "k", "dflt"), "dflt"); // a folder
    EXPECT_FALSE(fileExists(dir.file("none.ini")));            // reading creates nothing
}

// UTF-8 text in values, section names and key names is stored as GB18030 bytes, and reading
// converts it back to the same UTF-8.
TEST(IniFile, ChineseTextIsStoredAsGb18030) {
    TempDir dir;
    const std::string path = dir.file("zh.ini");
    const std::string value = "/home/用户/照片/中.mmp";
    ASSERT_TRUE(iniWrite(path, "hx", "biziname", value).ok());
    ASSERT_TRUE(iniWrite(path, "模板", "名称", "中").ok());
    const std::string bytes = readFileBytes(path);
    EXPECT_NE(bytes.find("\xD6\xD0.mmp"), std::string::npos); // 中 = D6 D0
    EXPECT_EQ(bytes.find("\xE4\xB8\xAD"), std::string::npos); // no UTF-8 left
    EXPECT_EQ(iniRead(path, "hx", "biziname"), value);
    EXPECT_EQ(iniRead(path, "模板", "名称"), "中");
    EXPECT_NE(bytes.find("=\xD6\xD0\r\n"), std::string::npos);
}

// The two conversions undo each other on valid text, including characters that need four bytes.
// Bad input is replaced, not dropped: a stray byte in GB18030 becomes one fixed three-byte marker
// in UTF-8, and an incomplete UTF-8 sequence becomes '?'.
TEST(IniFile, CodePageRoundTrip) {
    // Four-byte GB18030 sequences (outside code page 936) survive as well.
    for (const std::string s : {"中文路径", "ASCII only", "\xF0\x9F\x98\x80 smile", "€ and ü"}) {
        const std::string gb = utf8ToGb18030(s);
        EXPECT_EQ(gb18030ToUtf8(gb), s);
    }
    EXPECT_EQ(utf8ToGb18030("中"), "\xD6\xD0");
    // Invalid input is marked, not dropped.
    EXPECT_EQ(gb18030ToUtf8("a\xFF"
                            "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(utf8ToGb18030("a\xC3"), "a?");
}

// Lines that a write does not change are written back as their raw bytes, so a line that cannot be
// converted survives a write to another key.
TEST(IniFile, UntouchedLinesKeepTheirBytes) {
    TempDir dir;
    const std::string path = dir.file("odd.ini");
    // A line that is not valid GB18030 must not be rewritten by a write to another key.
    const std::string odd = "note=\xFF\x80\xFF";
    writeFileBytes(path, "[a]\r\n" + odd + "\r\nk=1\r\n");
    ASSERT_TRUE(iniWrite(path, "a", "k", "2").ok());
    EXPECT_EQ(readFileBytes(path), "[a]\r\n" + odd + "\r\nk=2\r\n");
}

// Reading trims spaces and strips one pair of matching quotes, so values like these must be stored
// in a form that reads back the same. The final check shows that a plain value is still written
// bare.
TEST(IniFile, ValuesReadBackAsWritten) {
    TempDir dir;
    const std::string path = dir.file("v.ini");
    const std::vector<std::string> values = {"plain", "  padded  ", "\"quoted\"", "'single'",
                                             "a\"b",  "",           "tab\t"};
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_TRUE(iniWrite(path, "s", "k" + std::to_string(i), values[i]).ok());
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(iniRead(path, "s", "k" + std::to_string(i), "DEFAULT"), values[i]) << i;
    EXPECT_NE(readFileBytes(path).find("\r\nk0=plain\r\n"), std::string::npos);
}

// Each case would produce a line read as a header or a comment, a different key, extra lines, or
// text that cannot be converted. iniWrite must fail with a message containing "INI" and leave the
// file's bytes untouched, and IniDocument::set must fail the same way without changing toBytes.
TEST(IniWrite, RefusesWhatWouldNotReadBackAsWritten) {
    struct Case {
        const char* name;
        std::string section, key, value;
    };
    const Case cases[] = {
        {"key starting with '[' and value with ']' (a header line)", "s", "[k", "x]"},
        {"key starting with '['", "s", " [k", "1"},
        {"key starting with ';' (a comment)", "s", ";k", "1"},
        {"key holding '='", "s", "a=b", "1"},
        {"empty key", "s", "  ", "1"},
        {"line break in the value", "s", "k", "a\r\n[evil]\nx=1"},
        {"line break in the key", "s", "k\nx", "1"},
        {"line break in the section", "s\r", "k", "1"},
        {"invalid UTF-8", "s", "k", "\xFF\xFE"},
    };
    TempDir dir;
    const std::string path = dir.file("refuse.ini");
    const std::string before = "[s]\r\nk=old\r\n";
    for (const Case& c : cases) {
        writeFileBytes(path, before);
        const Status st = iniWrite(path, c.section, c.key, c.value);
        EXPECT_FALSE(st.ok()) << c.name;
        EXPECT_NE(st.message.find("INI"), std::string::npos) << c.name << ": " << st.message;
        EXPECT_EQ(readFileBytes(path), before) << c.name;

        IniDocument doc = IniDocument::fromBytes(before);
        EXPECT_FALSE(doc.set(c.section, c.key, c.value).ok()) << c.name;
        EXPECT_EQ(doc.toBytes(), before) << c.name;
    }
}

// These names and values look odd but still parse back: brackets not at the start of a key, '='
// and ';' inside a value, brackets in section names, and Chinese text. Each case starts from a
// fresh file that already holds another section, which must keep its value.
TEST(IniWrite, OddButReadableNamesAndValuesRoundTrip) {
    struct Case {
        std::string section, key, value;
    };
    const Case cases[] = {
        {"s", "k]", "[x]"},
        {"a]b", "k", "v"},
        {"[s", "k", "v"},
        {"s", "k", "=="},
        {"s", "k", ";not a comment"},
        {"节", "名字", "中文路径/照片.mmp"},
        {"s", "k", " [k=x] "},
        {"s", "k[", "]"},
    };
    TempDir dir;
    const std::string path = dir.file("odd.ini");
    for (const Case& c : cases) {
        std::remove(path.c_str());
        ASSERT_TRUE(iniWrite(path, "other", "k", "1").ok());
        ASSERT_TRUE(iniWrite(path, c.section, c.key, c.value).ok()) << c.section << " " << c.key;
        EXPECT_EQ(iniRead(path, c.section, c.key, "DEFAULT"), c.value) << c.section << " " << c.key;
        EXPECT_EQ(iniRead(path, "other", "k"), "1") << c.section << " " << c.key;
    }
}

// A document of many blank lines keeps a few bytes per line, not a string object per line.
TEST(IniDocument, ManyLinesCostAFewBytesEach) {
    // 4 << 20 is 4,194,304 lines, and the 96 MiB limit therefore leaves about 24 bytes per line
    // for parsing, the lookup, the edit and the output string.
    const std::size_t lines = std::size_t(4) << 20;
    std::string bytes = "[hx]\r\n";
    bytes.reserve(lines * 2 + 32);
    for (std::size_t i = 0; i < lines; ++i)
        bytes += "\r\n";
    bytes += "k=v\r\n";
    EXPECT_TRUE(test::succeedsWithinMemory(std::size_t(96) << 20, [&] {
        IniDocument doc = IniDocument::fromBytes(bytes);
        if (doc.get("hx", "k") != "v" || !doc.set("hx", "n", "1").ok())
            return false;
        // The new key follows the last filled line of the section.
        return doc.toBytes().ends_with("k=v\r\nn=1\r\n");
    }));
}

// Without a cap, load accepts the 2009-byte file. With a cap of 1000 it fails, and the message
// must hold the file name and a fixed Chinese phrase.
TEST(IniDocument, FilesLargerThanTheCallersCapAreRefused) {
    TempDir dir;
    const std::string path = dir.file("big.ini");
    writeFileBytes(path, "[a]\r\nk=" + std::string(2000, 'x') + "\r\n");
    EXPECT_TRUE(IniDocument::load(path).ok());
    Result<IniDocument> capped = IniDocument::load(path, 1000);
    ASSERT_FALSE(capped.ok());
    EXPECT_NE(capped.error().find("big.ini"), std::string::npos) << capped.error();
    EXPECT_NE(capped.error().find("过大"), std::string::npos) << capped.error();
}

// The edits hit existing keys spelled in another case, a key line without '=', new keys and new
// sections. Applying them one by one through iniWrite, or all at once through IniDocument and
// save, must give identical bytes and identical read values.
TEST(IniDocument, BatchWritesGiveTheSameBytesAsSingleWrites) {
    const std::string start = "; store\r\n[HX]\r\nWoman=False\r\nfaxingname=a.mmp\r\n\r\n"
                              "[hx2]\r\nk\r\n\r\n";
    struct W {
        std::string section, key, value;
    };
    const std::vector<W> writes = {
        {"hx", "woman", "True"},       {"hx", "faxingWidth", "-5"},
        {"hx3", "woman", "False"},     {"HX2", "K", "1"},
        {"hx2", "new", "中文"},        {"hx3", "faxingname", ""},
        {"hx", "faxingname", "b.mmp"}, {"hx4", "x", "  y "},
        {"hx", "faxingheight", "20"},
    };
    TempDir dir;
    const std::string single = dir.file("single.ini"), batch = dir.file("batch.ini");
    writeFileBytes(single, start);
    writeFileBytes(batch, start);
    for (const W& w : writes)
        ASSERT_TRUE(iniWrite(single, w.section, w.key, w.value).ok());
    Result<IniDocument> doc = IniDocument::load(batch);
    ASSERT_TRUE(doc.ok()) << doc.error();
    for (const W& w : writes)
        doc->set(w.section, w.key, w.value);
    ASSERT_TRUE(doc->save(batch).ok());
    EXPECT_EQ(readFileBytes(batch), readFileBytes(single));
    for (const W& w : writes)
        EXPECT_EQ(doc->get(w.section, w.key), iniRead(single, w.section, w.key));
}

// An empty document produces no bytes, and the first set adds the section header.
TEST(IniDocument, NewDocumentBytes) {
    IniDocument doc = IniDocument::fromBytes("");
    EXPECT_EQ(doc.toBytes(), "");
    doc.set("hx", "a", "1");
    doc.set("hx", "b", "2");
    EXPECT_EQ(doc.toBytes(), "[hx]\r\na=1\r\nb=2\r\n");
}

// A missing file loads as an empty document rather than an error, but a folder is refused. Saving
// into a missing folder fails with the file's name in the message, and iniWrite over a folder
// fails, leaves it a folder and leaves no stray file.
TEST(IniDocument, LoadAndSaveFailures) {
    TempDir dir;
    Result<IniDocument> missing = IniDocument::load(dir.file("none.ini"));
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(missing->toBytes(), "");
    EXPECT_FALSE(IniDocument::load(dir.path()).ok()); // a folder is no INI file

    IniDocument doc = *missing;
    doc.set("a", "k", "v");
    const Status s = doc.save(dir.file("no/such/folder.ini"));
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message.find("folder.ini"), std::string::npos) << s.message;

    // Writing over a folder fails and leaves it a folder.
    ensureFolder(dir.file("sub"));
    EXPECT_FALSE(iniWrite(dir.file("sub"), "a", "k", "v").ok());
    EXPECT_TRUE(folderExists(dir.file("sub")));
    EXPECT_EQ(listFiles(dir.path()), std::vector<std::string>{}); // no temporary files left
}

// Reading many keys in one pass gives what reading each one gives, whatever the file's order.
TEST(IniDocument, ManyKeysAtOnceReadAsOneByOne) {
    // The file mixes comments, blank lines, duplicate keys, a bare "noEquals" line ahead of
    // "noequals=later", a line starting with '[' but with no ']', quotes, Chinese, and a second
    // section named "REC". The bare line hides the later one, so "noequals" reads as the default
    // "".
    const std::string file = "top=before any section\r\n"
                             "[Rec]\r\n"
                             "; a=comment\r\n"
                             "\r\n"
                             "b = 2\r\n"
                             "A=1\r\n"
                             "a=second a\r\n"
                             "noEquals\r\n"
                             "noequals=later\r\n"
                             "[notAHeader\r\n"
                             "q=\"  quoted  \"\r\n"
                             "名字=值\r\n"
                             "c=3\r\n"
                             "[other]\r\n"
                             "d=other section\r\n"
                             "[REC]\r\n"
                             "d=a second section of the same name\r\n";
    // The text is converted to GB18030 first, as it would be on disk, so the UTF-8 key "名字" has to
    // match after conversion.
    const IniDocument doc = IniDocument::fromBytes(utf8ToGb18030(file));
    const std::vector<std::vector<std::string_view>> keyLists = {
        {"a", "b", "c"},
        {"c", "b", "a"},
        {"b", "a", "noequals", "[notAHeader", "q", "名字", "c", "d", "top", "missing"},
        {" a ", "B"},
        {}};
    // Each name is resolved once through section() and reused by both getAll and get. "absent"
    // checks a reference to a section that does not exist, and the empty key list must give an
    // empty result.
    for (const std::string section : {"Rec", "rec", "other", "absent"}) {
        const IniDocument::SectionRef ref = doc.section(section);
        for (const auto& keys : keyLists) {
            const std::vector<std::string> values = doc.getAll(ref, keys);
            ASSERT_EQ(values.size(), keys.size());
            for (std::size_t i = 0; i < keys.size(); ++i)
                EXPECT_EQ(values[i], doc.get(ref, std::string(keys[i])))
                    << "[" << section << "] " << keys[i];
        }
    }
    // What the file says, spelled out for the first list.
    EXPECT_EQ(doc.getAll(doc.section("Rec"), {"a", "b", "noequals", "q", "名字", "d"}),
              (std::vector<std::string>{"1", "2", "", "  quoted  ", "值", ""}));
}

} // namespace
} // namespace km
