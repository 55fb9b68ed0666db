#pragma once
// The command line of a program with a window, read around the application object, which takes
// Qt's own options (-platform, -style ...): "--help" before anything is built, and what Qt left
// once it has taken its own. Both run before the program creates a file or shows a window.
#include "common/program_options.h"

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <QStringList>

#include <iostream>
#include <optional>
#include <string_view>

namespace common {

// "--help" (or "-h") prints `options`' description and usage on standard output: the status to end
// with, 0. Arguments it does not know are left for the application object and UnknownOption().
inline std::optional<int> HelpAsked(CLI::App& options, int argc, char** argv)
{
    options.allow_extras();
    return ParseOptions(options, argc, argv);
}

// Once the application object has taken Qt's options: an argument left that begins with "-" is an
// option the program does not know. It is named on standard error and the status to end with is 2.
inline std::optional<int> UnknownOption(std::string_view program)
{
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i].startsWith(QLatin1Char('-'))) {
            std::cerr << program << ": unknown argument: " << args[i].toStdString() << "\n"
                      << "Run with --help for more information." << std::endl;
            return 2;
        }
    }
    return std::nullopt;
}

} // namespace common
