#pragma once
// A small, strict reader and writer of rich-text files for the caption boxes: plain text in
// paragraphs with one font and size. Chinese is written as \uN? escapes (the font name as
// GB18030 \'hh bytes); the reader also takes the \'hh bytes of other producers in the
// document's or the font's code page, and skips pictures, tables of styles and the like.
#include <string>
#include <string_view>

#include "platform/result.h"

namespace km {

struct RtfText {
    std::string text;     // UTF-8, paragraphs separated by '\n'
    int halfPoints = 0;   // font size of the first text (\fsN), 0 when the file gives none
    std::string fontName; // font of the first text, UTF-8, empty when the file gives none
};

std::string writeRtf(const RtfText& t);

// Fails with a Chinese message for anything that is not a well-formed rich-text document.
Result<RtfText> readRtf(std::string_view bytes);

} // namespace km
