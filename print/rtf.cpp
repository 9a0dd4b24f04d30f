#include "print/rtf.h"

#include <iconv.h>

#include <cstdint>
#include <vector>

#include "platform/hex_digit.h"
#include "platform/ini.h"

namespace km {

namespace {

// ---- UTF-8

void appendUtf8(std::string& out, std::uint32_t cp) {
    // Code points past U+10FFFF and lone surrogate values are written as U+FFFD, so the output is
    // always well-formed UTF-8.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // For example 0x4E2D gives the bytes E4 B8 AD: 0xE0|0x4, 0x80|0x38 and 0x80|0x2D.
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The code points of UTF-8 text; a malformed sequence is U+FFFD.
std::vector<std::uint32_t> codePoints(std::string_view s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte sets the length: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3 and 11110xxx 4.
        // A stray continuation byte, or 0xF8 and above, gives 0.
        const int len = b < 0x80         ? 1
                        : (b >> 5) == 6  ? 2
                        : (b >> 4) == 14 ? 3
                        : (b >> 3) == 30 ? 4
                                         : 0;
        std::uint32_t cp = len == 1   ? b
                           : len == 2 ? (b & 0x1F)
                           : len == 3 ? (b & 0x0F)
                                      : (b & 0x07);
        // A sequence cut off by the end of the string, or containing a byte that is not 10xxxxxx,
        // yields one U+FFFD. Reading then resumes at the next byte, so the valid characters that
        // follow survive.
        bool good = len > 0 && i + std::size_t(len) <= s.size();
        for (int k = 1; good && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + std::size_t(k)]);
            good = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!good) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(len);
    }
    return out;
}

// ---- Writer

void writeEscapedAscii(std::string& out, char c) {
    // Backslash and braces are RTF syntax, so each gets a backslash in front.
    if (c == '\\' || c == '{' || c == '}')
        out += '\\';
    out += c;
}

} // namespace

std::string writeRtf(const RtfText& t) {
    // The header declares code page 936 and font 0 with charset 134, which the reader maps back to
    // GB18030 when it decodes the font name.
    std::string out = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 ";
    for (char c : utf8ToGb18030(t.fontName.empty() ? std::string("SimSun") : t.fontName)) {
        const auto b = static_cast<unsigned char>(c);
        // Non-ASCII bytes and ';' become \'hh, because a literal ';' would end the font-table
        // entry early in the reader.
        if (b >= 0x80 || c == ';') {
            static const char hex[] = "0123456789abcdef";
            out += "\\'";
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            writeEscapedAscii(out, c);
        }
    }
    out +=
        ";}}\r\n\\uc1\\pard\\f0\\fs" + std::to_string(t.halfPoints > 0 ? t.halfPoints : 24) + ' ';
    for (std::uint32_t cp : codePoints(t.text)) {
        if (cp == '\n') {
            out += "\\par\r\n";
        } else if (cp == '\t') {
            out += "\\tab ";
        } else if (cp == '\r') {
            // Only '\n' marks a paragraph, so CRLF text still writes one \par per line.
            continue;
        } else if (cp >= 0x20 && cp < 0x80) {
            writeEscapedAscii(out, char(cp));
        } else {
            // \uN takes a signed 16-bit N; beyond the BMP a surrogate pair; '?' is the fallback.
            auto unit = [&out](std::uint32_t u) {
                out += "\\u" + std::to_string(int(std::int16_t(std::uint16_t(u)))) + '?';
            };
            if (cp < 0x10000) {
                unit(cp);
            } else {
                unit(0xD800 + ((cp - 0x10000) >> 10));
                unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
            }
        }
    }
    // Every paragraph ends with \par, as word processors write it; the reader drops the last.
    out += "\\par\r\n}\r\n";
    return out;
}

namespace {

// ---- Reader

std::string codePageBytesToUtf8(const std::string& bytes, int codePage) {
    // Both 936 and 54936 go to the GB18030 converter.
    if (codePage == 936 || codePage == 54936)
        return gb18030ToUtf8(bytes);
    // Other code pages are mapped to iconv names. A name iconv does not know falls back to CP1252.
    std::string name = codePage == 950   ? "BIG5"
                       : codePage == 932 ? "CP932"
                                         : "CP" + std::to_string(codePage);
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd == iconv_t(-1))
        cd = iconv_open("UTF-8", "CP1252");
    std::string out;
    char buf[256];
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* o = buf;
        std::size_t oLeft = sizeof buf;
        // iconv advances in and inLeft past what it converted, and each pass drains up to 256
        // output bytes. E2BIG only means buf is full, so the loop simply runs again.
        const std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buf, std::size_t(o - buf));
        // Any other error leaves in at the bad byte. Skipping exactly that byte guarantees the
        // loop always advances.
        if (r == std::size_t(-1) && errno != E2BIG) {
            appendUtf8(out, 0xFFFD); // an invalid or cut byte is replaced, not dropped
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}

int codePageOfCharset(int charset) {
    // Maps \fcharset to a code page. A result of 0 makes codePage() fall back to \ansicpg.
    switch (charset) {
    case 134:
        return 936; // GB2312
    case 136:
        return 950; // Big5
    case 128:
        return 932; // Shift-JIS
    case 129:
        return 949; // Hangul
    case 0:
        return 1252; // ANSI
    default:
        return 0; // the document's code page
    }
}

// A font-table entry holds its \fN number, the code page from \fcharset or \cpg (0 when neither
// was given) and its decoded name.
struct Font {
    int number = 0;
    int codePage = 0;
    std::string name;
};

// Holds one brace level's state. A '}' restores the parent's state simply by popping.
struct Group {
    bool skip = false; // a destination whose text is not part of the document
    bool fontTable = false;
    int font = -1;       // \fN in effect
    int halfPoints = 24; // \fsN in effect
    int unicodeSkip = 1; // \ucN
};

class Reader {
  public:
    explicit Reader(std::string_view in) : in_(in) {}

    Result<RtfText> run();

  private:
    Status controlWord(const std::string& word, bool hasParam, int param);
    void text(char c);
    void noteFirstText();
    void textCodePoint(std::uint32_t cp);
    void flush();
    int codePage() const;
    Font* font(int number);

    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<Group> groups_;
    std::vector<Font> fonts_;
    int docCodePage_ = 1252;
    int defaultFont_ = 0;
    bool destinationNext_ = false; // "\*" seen: the group is an optional destination
    bool groupStart_ = false;      // the next control word is the first of its group
    int toSkip_ = 0;               // fallback characters after \uN still to skip
    std::uint32_t highSurrogate_ = 0;
    std::string pending_; // code-page bytes not yet decoded
    int pendingCodePage_ = 0;
    Font* fontEntry_ = nullptr; // the font-table entry being read
    std::string out_;
    bool sawText_ = false;
    RtfText result_;
};

// This is the deepest brace nesting accepted; a '{' beyond it fails the read instead of growing
// the stack.
constexpr std::size_t kMaxDepth = 200;

// Destinations whose content is no text of the document.
bool skippedDestination(const std::string& w) {
    // These names are matched only against the first control word of a group (see controlWord).
    static const char* const names[] = {
        "colortbl",     "stylesheet", "info",       "pict",      "header",
        "footer",       "headerl",    "headerr",    "headerf",   "footerl",
        "footerr",      "footerf",    "footnote",   "listtable", "listoverridetable",
        "rsidtbl",      "generator",  "xmlnsdecl",  "themedata", "colorschememapping",
        "latentstyles", "datastore",  "object",     "fldinst",   "pgdsctbl",
        "revtbl",       "filetbl",    "falt",       "panose",    "bkmkstart",
        "bkmkend",      "mmathPr",    "nonshppict", "shp",       "pn",
        "pntext",       "author",     "operator",   "title",     "company",
        "template",     "private"};
    for (const char* n : names)
        if (w == n)
            return true;
    return false;
}

int Reader::codePage() const {
    // The group's \f number is -1 while no \f is set. A font with its own code page wins; fonts
    // without one, and unknown numbers, use \ansicpg.
    const int f = groups_.back().font;
    for (const Font& x : fonts_)
        if (x.number == f && x.codePage != 0)
            return x.codePage;
    return docCodePage_;
}

Font* Reader::font(int number) {
    // The entry is created empty the first time its number is named, so \fN inside the table can
    // fill it.
    for (Font& f : fonts_)
        if (f.number == number)
            return &f;
    fonts_.push_back({number, 0, {}});
    return &fonts_.back();
}

void Reader::flush() {
    if (pending_.empty())
        return;
    // The bytes are decoded with the code page they were collected under.
    std::string decoded = codePageBytesToUtf8(pending_, pendingCodePage_);
    pending_.clear();
    // A carriage return among code-page bytes (\'0d) carries nothing either; see textCodePoint.
    std::erase(decoded, '\r');
    if (fontEntry_ != nullptr)
        fontEntry_->name += decoded;
    else
        out_ += decoded;
}

void Reader::textCodePoint(std::uint32_t cp) {
    if (groups_.back().skip)
        return;
    // Buffered bytes precede this character, so flushing first keeps the text in order.
    flush();
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        highSurrogate_ = cp;
        return;
    }
    // A low surrogate with no high one before it passes through, and appendUtf8 turns it into
    // U+FFFD.
    if (cp >= 0xDC00 && cp <= 0xDFFF && highSurrogate_ != 0)
        cp = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (cp - 0xDC00);
    highSurrogate_ = 0;
    // Paragraphs are \par; an escaped carriage return carries nothing, and the writer never
    // writes one, so keeping it would change the text on the next save and load.
    if (cp == '\r')
        return;
    // Text inside the font table is a font name, not document text, so it never counts as the
    // first text.
    if (fontEntry_ == nullptr && !groups_.back().fontTable)
        noteFirstText();
    std::string& dst = fontEntry_ != nullptr ? fontEntry_->name : out_;
    appendUtf8(dst, cp);
}

// The font and size of the first text are the box's font and size.
void Reader::noteFirstText() {
    if (sawText_)
        return;
    sawText_ = true;
    const Group& g = groups_.back();
    // The group's size starts at 24 half-points when no \fs has been read.
    result_.halfPoints = g.halfPoints;
    // When no \f is in effect, the \deff font is used; a number with no table entry leaves
    // fontName empty.
    const int f = g.font >= 0 ? g.font : defaultFont_;
    for (const Font& x : fonts_)
        if (x.number == f)
            result_.fontName = x.name;
}

void Reader::text(char c) {
    Group& g = groups_.back();
    if (toSkip_ > 0) {
        --toSkip_;
        return;
    }
    if (g.skip)
        return;
    if (g.fontTable) {
        // ';' ends a font-table entry. Later bytes are ignored until the next \f selects an entry.
        if (c == ';') {
            flush();
            fontEntry_ = nullptr;
        } else if (fontEntry_ != nullptr) {
            if (pending_.empty())
                pendingCodePage_ = fontEntry_->codePage != 0 ? fontEntry_->codePage : docCodePage_;
            pending_ += c;
        }
        return;
    }
    noteFirstText();
    const int cp = codePage();
    // Bytes collected under a different code page are decoded before this byte is added, so one
    // run never mixes code pages.
    if (!pending_.empty() && pendingCodePage_ != cp)
        flush();
    pendingCodePage_ = cp;
    pending_ += c;
}

Status Reader::controlWord(const std::string& w, bool hasParam, int param) {
    Group& g = groups_.back();
    // Only the first control word after '{' (or after \*) can open a destination.
    const bool first = groupStart_;
    groupStart_ = false;
    if (toSkip_ > 0) {
        --toSkip_;
        return Status::success();
    }
    // A group opened by \* or by a listed destination is skipped entirely, and the groups nested
    // inside inherit the flag.
    if (first && (destinationNext_ || skippedDestination(w))) {
        g.skip = true;
        destinationNext_ = false;
        return Status::success();
    }
    destinationNext_ = false;
    if (g.skip)
        return Status::success();
    // The font table's nested entry groups inherit fontTable from this group.
    if (first && w == "fonttbl") {
        g.fontTable = true;
        return Status::success();
    }
    if (g.fontTable) {
        flush();
        if (w == "f" && hasParam) {
            fontEntry_ = font(param);
            // A font number defined a second time gets a fresh name instead of appending to the
            // old one.
            fontEntry_->name.clear();
        } else if (w == "fcharset" && hasParam && fontEntry_ != nullptr) {
            fontEntry_->codePage = codePageOfCharset(param);
        } else if (w == "cpg" && hasParam && fontEntry_ != nullptr) {
            fontEntry_->codePage = param;
        }
        return Status::success();
    }
    if (w == "ansicpg" && hasParam) {
        // \ansicpg0 or a negative value leaves 1252.
        docCodePage_ = param > 0 ? param : 1252;
    } else if (w == "deff" && hasParam) {
        defaultFont_ = param;
    } else if (w == "f" && hasParam) {
        // The bytes so far belong to the old font's code page, so they are decoded before \f
        // switches fonts.
        flush();
        g.font = param;
    } else if (w == "fs" && hasParam) {
        g.halfPoints = param;
    } else if (w == "plain") {
        g.halfPoints = 24;
        g.font = defaultFont_;
    } else if (w == "uc" && hasParam) {
        g.unicodeSkip = param < 0 ? 0 : param;
    } else if (w == "u" && hasParam) {
        // N is a signed 16-bit value: -3 becomes 65533, which is U+FFFD.
        textCodePoint(std::uint32_t(param < 0 ? param + 65536 : param) & 0xFFFF);
        toSkip_ = g.unicodeSkip;
    } else if (w == "par" || w == "line" || w == "sect" || w == "page") {
        textCodePoint('\n');
    } else if (w == "tab") {
        textCodePoint('\t');
    } else if (w == "emdash") {
        textCodePoint(0x2014);
    } else if (w == "endash") {
        textCodePoint(0x2013);
    } else if (w == "bullet") {
        textCodePoint(0x2022);
    } else if (w == "lquote" || w == "rquote") {
        textCodePoint(w == "lquote" ? 0x2018 : 0x2019);
    } else if (w == "ldblquote" || w == "rdblquote") {
        textCodePoint(w == "ldblquote" ? 0x201C : 0x201D);
    }
    return Status::success();
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

Result<RtfText> Reader::run() {
    const Error malformed{"文字文件格式不正确"};
    std::size_t start = 0;
    // Spaces and line breaks are allowed before the header.
    while (start < in_.size() && (in_[start] == ' ' || in_[start] == '\r' || in_[start] == '\n'))
        ++start;
    if (in_.substr(start, 6) != "{\\rtf1" && in_.substr(start, 5) != "{\\rtf")
        return Error{"不是 RTF 文字文件"};
    pos_ = start;
    bool closed = false;
    while (pos_ < in_.size() && !closed) {
        const char c = in_[pos_++];
        if (c == '{') {
            if (groups_.size() >= kMaxDepth)
                return malformed;
            // Bytes read under the outer group's code page are decoded before the new group can
            // change it.
            flush();
            // A group inherits its parent's state (a font-table entry {\f1 ...;} stays in the
            // table, anything inside a skipped destination is skipped).
            groups_.push_back(groups_.empty() ? Group{} : groups_.back());
            groupStart_ = true;
            // Fallback skipping never carries across a brace.
            toSkip_ = 0;
        } else if (c == '}') {
            flush();
            // Closing the font table, or an entry's group inside it, ends the entry being read.
            if (groups_.back().fontTable)
                fontEntry_ = nullptr;
            groups_.pop_back();
            // The '}' that empties the stack ends the document; anything after it is checked
            // below.
            closed = groups_.empty();
            groupStart_ = false;
            toSkip_ = 0;
        } else if (c == '\\') {
            if (pos_ >= in_.size())
                return malformed;
            const char n = in_[pos_];
            if (isLetter(n)) {
                std::size_t e = pos_;
                // At most 32 letters form the control word; any further letters are read as text.
                while (e < in_.size() && isLetter(in_[e]) && e - pos_ < 32)
                    ++e;
                const std::string word(in_.substr(pos_, e - pos_));
                bool neg = false, hasParam = false;
                long param = 0;
                if (e < in_.size() && in_[e] == '-') {
                    neg = true;
                    ++e;
                }
                while (e < in_.size() && in_[e] >= '0' && in_[e] <= '9') {
                    hasParam = true;
                    // Digits stop accumulating once the value passes about a billion, so the long
                    // cannot overflow; the value is clamped to int below.
                    if (param < 1000000000)
                        param = param * 10 + (in_[e] - '0');
                    ++e;
                }
                // A '-' with no digits after it is malformed.
                if (neg && !hasParam)
                    return malformed;
                if (e < in_.size() && in_[e] == ' ')
                    ++e; // the delimiting space belongs to the word
                pos_ = e;
                const int value =
                    int(std::max(-2147483647L, std::min(2147483647L, neg ? -param : param)));
                if (Status s = controlWord(word, hasParam, value); !s)
                    return Error{s.message};
            } else if (n == '\'') {
                // pos_ is at the quote, so both hex digits at pos_ + 1 and pos_ + 2 must exist.
                if (pos_ + 2 >= in_.size())
                    return malformed;
                const int hi = hexDigitValue(in_[pos_ + 1]), lo = hexDigitValue(in_[pos_ + 2]);
                if (hi < 0 || lo < 0)
                    return malformed;
                pos_ += 3;
                // A \'hh byte is text, so no later control word in this group can open a
                // destination.
                groupStart_ = false;
                // For example \'b0 gives hi 11 and lo 0, which is byte 176, buffered for the
                // current code page.
                text(char(hi * 16 + lo));
            } else {
                ++pos_;
                const bool first = groupStart_;
                groupStart_ = false;
                if (toSkip_ > 0 && n != '*') {
                    --toSkip_;
                } else if (n == '*') {
                    // \* keeps the group start, so the control word after it still counts as the
                    // first.
                    groupStart_ = first;
                    destinationNext_ = first;
                } else if (n == '\\' || n == '{' || n == '}') {
                    text(n);
                } else if (n == '~') {
                    textCodePoint(0xA0);
                } else if (n == '_') {
                    text('-');
                } else if (n == '\r' || n == '\n') {
                    // A backslash before a raw line break counts as a paragraph break.
                    controlWord("par", false, 0);
                }
                // \- (optional hyphen), \| and the rest show nothing.
            }
        } else if (c == '\r' || c == '\n') {
            // Raw line breaks are only layout in the file and carry no text.
            continue;
        } else {
            groupStart_ = false;
            text(c);
        }
    }
    if (!closed)
        return malformed;
    // After the closing brace, only whitespace and NUL padding are allowed.
    for (; pos_ < in_.size(); ++pos_)
        if (in_[pos_] != '\r' && in_[pos_] != '\n' && in_[pos_] != ' ' && in_[pos_] != '\0')
            return malformed;
    // The last paragraph's \par ends the text rather than opening an empty paragraph.
    if (!out_.empty() && out_.back() == '\n')
        out_.pop_back();
    result_.text = std::move(out_);
    return result_;
}

} // namespace

Result<RtfText> readRtf(std::string_view bytes) {
    // A Reader's state is used for one document only, so each read builds a new one.
    return Reader(bytes).run();
}

} // namespace km
