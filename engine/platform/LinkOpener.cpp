/*
 * Checks an address, then hands it to the replaced opener or, without one, to a browser program
 * started as a child process. The check runs before either path, and refusals are logged with a
 * shortened, printable form of the address. A started child is waited for on a detached thread, so
 * the caller returns without waiting for the program to end.
 */
#include "engine/platform/LinkOpener.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace engine {

namespace {

constexpr std::string_view kChannel = "links";

LinkOpener::Opener& CurrentOpener() {
    static LinkOpener::Opener opener;
    return opener;
}

// The prefix must be given in lower case, since only the text's letters are folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// The address as it may be written to the log: cut, with unprintable bytes shown as '?'.
std::string Printable(std::string_view address) {
    std::string out(address.substr(0, 200));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return out;
}

// Blocks until the child ends. A signal can interrupt waitpid, and giving up then would leave the
// child unreaped, hence the retry.
void Reap(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

bool LinkOpener::IsSafeAddress(std::string_view address) {
    if (address.empty() || address.size() > kMaxLength)
        return false;
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        // The cast to unsigned matters: where char is signed, bytes from 0x80 up would be negative
        // and fail the test as if they were control characters.
        if (byte <= 0x20 || byte == 0x7f)
            return false;
    }
    std::string_view rest;
    if (StartsWithNoCase(address, "https://"))
        rest = address.substr(8);
    else if (StartsWithNoCase(address, "http://"))
        rest = address.substr(7);
    else
        return false;
    // A host must follow: something before the first '/', '?' or '#'.
    return !rest.empty() && rest.find_first_of("/?#") != 0;
}

bool LinkOpener::Open(std::string_view address) {
    if (!IsSafeAddress(address)) {
        log::Warning(kChannel, "refused to open '{}': not an http(s) address free of control characters",
                     Printable(address));
        return false;
    }
    const std::string checked(address);
    if (const Opener& opener = CurrentOpener())
        return opener(checked);
    return Spawn(kBrowserProgram, checked);
}

void LinkOpener::SetOpener(Opener opener) {
    CurrentOpener() = std::move(opener);
}

// Makes no address check of its own; Open does that before calling it.
bool LinkOpener::Spawn(const char* program, const std::string& address) {
    // The argument array takes pointers to writable, null-terminated text, so both strings are
    // copied; the + 1 includes the program name's terminator.
    std::vector<char> programArg(program, program + std::strlen(program) + 1);
    std::vector<char> addressArg(address.begin(), address.end());
    addressArg.push_back('\0');
    char* argv[] = {programArg.data(), addressArg.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The browser launcher reads nothing from the game's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    // Returns the error number itself instead of setting errno, so strerror gets this value.
    const int error = ::posix_spawnp(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        log::Warning(kChannel, "could not start {} to open '{}': {}", program, Printable(address),
                     std::strerror(error));
        return false;
    }
    log::Info(kChannel, "opening '{}' with {}", Printable(address), program);
    std::thread(Reap, child).detach();
    return true;
}

} // namespace engine
