#pragma once
// The caption texts as a pair of rich-text files: the title under the chosen name, the body
// under the same name with "2" appended (a.rtf and a.rtf2).
#include <string>

#include "platform/result.h"
#include "print/rtf.h"

namespace km {

struct Captions {
    RtfText title; // RichTextBox1
    RtfText body;  // RichTextBox2
};

std::string bodyCaptionPath(const std::string& titlePath);

// Both files are written and flushed before either replaces an old file.
Status saveCaptions(const std::string& titlePath, const Captions& c);

// Reads and parses both files before returning either; a missing, unreadable or malformed half
// fails with a message naming that file.
Result<Captions> loadCaptions(const std::string& titlePath);

} // namespace km
