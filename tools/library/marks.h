#pragma once
// Decoration mark pairs, the partial-clear pair, the background-and-hair overlay and the
// airbrush dabs.
#include <string>

#include "platform/result.h"

namespace kmlib {

km::Status writeMarks(const std::string& root);

} // namespace kmlib
