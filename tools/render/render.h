#pragma once
// kesmori-render: composes portraits headless from the command line.
#include <iosfwd>
#include <string>
#include <vector>

namespace km::render {

// Runs the command; returns the process status. Errors go to err as one line.
int run(const std::vector<std::string>& args, const std::string& defaultAppFolder,
        std::ostream& out, std::ostream& err);

} // namespace km::render
