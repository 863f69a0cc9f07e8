/*
 * Parses the arguments, then either prints the parser's message, to stdout on success and stderr
 * on failure, or runs the game and returns its status.
 */
#include "apps/quarrion/GameApp.h"
#include "apps/quarrion/GameOptions.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const quarrion::ParseResult parsed = quarrion::ParseGameOptions(args);
    if (parsed.exit) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        std::fputc('\n', parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    return quarrion::RunGame(parsed.options);
}
