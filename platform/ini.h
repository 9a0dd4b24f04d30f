#pragma once
// INI profile strings with the Win32 profile-call semantics, stored in GB18030.
// Strings in the program are UTF-8.
#include <string>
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

// Loads a file once for many reads or writes; save() writes the same bytes as the
// equivalent single-key writes would.
class IniDocument {
  public:
    // A missing file loads as empty; an unreadable one is an error.
    static Result<IniDocument> load(const std::string& path);
    static IniDocument fromBytes(const std::string& gb18030Bytes);

    std::string get(const std::string& section, const std::string& key,
                    const std::string& defaultValue = {}) const;
    bool hasSection(const std::string& section) const;
    // A value that reading would change (blanks at its ends, a pair of quotes around it) is
    // written inside '"' so it reads back as given; line breaks in it become blanks.
    void set(const std::string& section, const std::string& key, const std::string& value);

    std::string toBytes() const; // GB18030, CRLF
    // Written to a temporary name and renamed.
    Status save(const std::string& path) const;

  private:
    // Lines kept as in the file (line ends removed) so rewrites keep them: the bytes as read,
    // written back unchanged unless set() replaced the line, and their UTF-8 text.
    struct Line {
        std::string raw;
        std::string text;
    };
    static Line makeLine(std::string text);
    std::vector<Line> lines_;
};

// Code-page conversion through iconv. Invalid input bytes are replaced, never dropped silently.
std::string utf8ToGb18030(const std::string& utf8);
std::string gb18030ToUtf8(const std::string& bytes);

} // namespace km
