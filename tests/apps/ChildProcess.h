#pragma once
// A program started by a test: its output (stdout and stderr together) goes to a file the test reads
// once the program has ended. Killed when the object goes out of scope while still running.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::filesystem::path& outputFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    // The exit status once it ends within `limit`; none when it is still running (it is then killed).
    std::optional<int> Wait(std::chrono::milliseconds limit);
    void Signal(int signal) const;
    // What it printed so far.
    std::string Output() const;
    // Waits until the output holds `text`; false when `limit` passes first or the program ended.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit) const;

private:
    int m_pid = -1;
    bool m_ended = false;
    std::filesystem::path m_output;
};

// Runs a program to its end (at most `limit`) and returns (status, output); status -1 when it hung.
struct RunResult {
    int status = -1;
    std::string output;
};
RunResult Run(const std::string& program, const std::vector<std::string>& args,
              const std::filesystem::path& scratch,
              std::chrono::milliseconds limit = std::chrono::seconds(60));

// A UDP port that was free a moment ago on 127.0.0.1.
int FreeUdpPort();

// A fresh empty folder under the system's temporary folder.
std::filesystem::path MakeScratchFolder(const std::string& name);

} // namespace testing_support
