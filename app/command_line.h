#pragma once
// The program's command line, read before any window exists so that --help and --version work
// without a display.
#include <QString>
#include <QStringList>

#include "app/launch_options.h"

namespace km::ui {

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    LaunchOptions options; // appFolder as given (empty: not given), startupProbe
    QString text;          // the help, the version or the error line
};

// args include the program name.
CommandLine parseCommandLine(const QStringList& args);

// What the program prints for --help.
QString commandLineHelp();

} // namespace km::ui
