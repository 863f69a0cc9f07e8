#pragma once
// How every tool program reads its command line, on CLI11.
//
// ParseToolCommandLine() parses argv into the options declared on `app`. It returns the status the
// program must exit with now, or none when it should go on:
//   --help (or -h)      the usage on stdout, status 0
//   any mistake         one line on stderr ("block-atlas: OUTPUT_DIR is required (see --help)"), status 2
// Unknown flags, missing or extra arguments and empty arguments are mistakes. Nothing has been written
// by then, so a refused command line never leaves a file behind.

#include <optional>

namespace CLI {
class App;
}

namespace tools {

inline constexpr int kUsageError = 2;

std::optional<int> ParseToolCommandLine(CLI::App& app, int argc, const char* const* argv);

} // namespace tools
