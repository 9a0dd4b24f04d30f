#pragma once
// INI profile strings with the Win32 profile-call semantics, stored in GB18030.
// Strings in the program are UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace km {

// Reading: a missing file, section or key, or a line without '=', gives the default.
std::string iniRead(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& defaultValue = {});

// Writing one key: creates the file and the section when missing; an existing key is
// replaced in place; a new key goes at the end of its section.
Status iniWrite(const std::string& path, const std::string& section, const std::string& key,
                const std::string& value);

// Whether two key or section names name the same one: blanks at their ends do not count, and
// ASCII letters compare in either case.
bool iniSameName(std::string_view a, std::string_view b);

// Loads a file once for many reads or writes; save() writes the same bytes as the
// equivalent single-key writes would. The file's bytes are kept as read, with 4 bytes per line
// for where it starts and 12 more per header or key line for an index by section and name, so
// a lookup costs no scan of the document.
class IniDocument {
  public:
    // Files larger than this are refused unless the caller allows more.
    static constexpr std::size_t kDefaultMaxBytes = std::size_t(64) << 20;

    // A missing file loads as empty; an unreadable one, or one larger than maxBytes, is an error.
    static Result<IniDocument> load(const std::string& path,
                                    std::size_t maxBytes = kDefaultMaxBytes);
    static IniDocument fromBytes(std::string gb18030Bytes);

    std::string get(const std::string& section, const std::string& key,
                    const std::string& defaultValue = {}) const;
    // For many reads from one section: the section is looked up once. Valid until the
    // document changes.
    struct SectionRef {
        std::size_t index;
    };
    SectionRef section(const std::string& name) const;
    std::string get(SectionRef section, const std::string& key,
                    const std::string& defaultValue = {}) const;
    // The values of many keys of one section in one pass over its lines, as get() reads each
    // (empty when missing); no two keys may name the same key (iniSameName). Lines in the
    // order of keys are the fast case.
    std::vector<std::string> getAll(SectionRef section,
                                    const std::vector<std::string_view>& keys) const;
    bool hasSection(const std::string& section) const;
    // A value that reading would change (blanks at its ends, a pair of quotes around it) is
    // written inside '"' so it reads back as given. Names and values that could not read back
    // as written are refused, leaving the document as it was: line breaks anywhere, a key that
    // is empty, starts with '[' or ';' or holds '=', text that GB18030 cannot carry.
    Status set(const std::string& section, const std::string& key, const std::string& value);

    std::string toBytes() const; // GB18030, CRLF
    // Written to a temporary name and renamed.
    Status save(const std::string& path) const;

  private:
    struct Header {
        std::uint32_t line;
        std::uint32_t hash; // of the name, ASCII letters in lower case
    };
    struct KeyEntry {
        std::uint32_t section; // index into headers_
        std::uint32_t hash;
        std::uint32_t line;
        bool operator<(const KeyEntry& o) const {
            return section != o.section ? section < o.section
                   : hash != o.hash     ? hash < o.hash
                                        : line < o.line;
        }
    };

    void index();
    std::string_view rawLine(std::size_t line) const;
    // The line as UTF-8: its own bytes when they are ASCII, else decoded into buf.
    std::string_view lineText(std::size_t line, std::string& buf) const;
    std::size_t sectionEnd(std::size_t section) const;
    // Index into headers_ of the first section of that name, or headers_.size().
    std::size_t findSection(std::string_view name) const;
    // Line of the first key of that name in the section, or lines_.size(); with text set,
    // the line as UTF-8 (a view into the document or into *buf).
    std::size_t findKey(std::size_t section, std::string_view name,
                        std::string_view* text = nullptr, std::string* buf = nullptr) const;
    std::uint32_t append(const std::string& utf8Text);
    void insertLine(std::size_t at, std::uint32_t start);

    // Raw bytes of the lines, each ended by CR or LF; a rewritten line is appended.
    std::string arena_;
    std::vector<std::uint32_t> lines_; // where each line starts in arena_
    std::vector<Header> headers_;      // in line order
    std::vector<KeyEntry> keys_;       // sorted
};

// Code-page conversion through iconv. Invalid input bytes are replaced, never dropped silently.
std::string utf8ToGb18030(const std::string& utf8);
std::string gb18030ToUtf8(const std::string& bytes);

} // namespace km
