#include "tools/command-line/ToolCommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

namespace tools {
namespace {

void Refuse(const CLI::App& app, const std::string& reason) {
    std::fprintf(stderr, "%s: %s (see --help)\n", app.get_name().c_str(), reason.c_str());
}

// The first option of `app` or its chosen subcommands that was given an empty text, if any.
const CLI::Option* EmptyArgument(const CLI::App& app) {
    for (const CLI::Option* option : app.get_options())
        for (const auto& value : option->results())
            if (value.empty())
                return option;
    for (const CLI::App* sub : app.get_subcommands())
        if (const CLI::Option* option = EmptyArgument(*sub))
            return option;
    return nullptr;
}

} // namespace

std::optional<int> ParseToolCommandLine(CLI::App& app, int argc, const char* const* argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0)
            return app.exit(e);
        // CLI11 checks what is required before what is left over: name a stray argument first,
        // since "OUTPUT_DIR is required" says little after `block-atlas --out x`.
        const auto extras = app.remaining(true);
        std::string reason = e.what();
        if (!extras.empty())
            reason = (extras.front().starts_with('-') ? "unknown option '" : "unexpected argument '") +
                     extras.front() + "'";
        // CLI11 words some errors over several lines; one line reads better after a prompt.
        for (char& c : reason)
            if (c == '\n')
                c = ' ';
        while (!reason.empty() && reason.back() == ' ')
            reason.pop_back();
        Refuse(app, reason);
        return kUsageError;
    }
    if (const CLI::Option* option = EmptyArgument(app)) {
        Refuse(app, option->get_name() + " must not be empty");
        return kUsageError;
    }
    return std::nullopt;
}

} // namespace tools
