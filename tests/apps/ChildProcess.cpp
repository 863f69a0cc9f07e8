/*
 * Starts a program with fork and execv and sends its stdout and stderr to one file, which the
 * other methods read back by path. Wait and WaitForOutput poll every 10 milliseconds against a
 * steady-clock deadline, so a hung child can't block a test for good. Run ties these steps
 * together for a program that is expected to end by itself. The two functions at the end give
 * tests a port number and a folder to work with.
 */
#include "tests/apps/ChildProcess.h"

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <random>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testing_support {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::filesystem::path& outputFile)
    : m_output(outputFile) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    // The pointers in raw point into the strings of argv, so argv must stay unchanged from here
    // until execv. The final null pointer tells execv where the list ends.
    for (auto& a : argv)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    const int fd = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    // Both branches continue from here. When execv fails, the child leaves with 127, so Started()
    // is still true and Wait returns 127 for a path that can't be run.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
        ::execv(program.c_str(), raw.data());
        ::_exit(127);
    }
    ::close(fd);
    m_pid = pid;
}

ChildProcess::~ChildProcess() {
    if (m_pid > 0 && !m_ended) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
    if (m_pid <= 0)
        return std::nullopt;
    const auto until = std::chrono::steady_clock::now() + limit;
    while (true) {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_ended = true;
            if (WIFEXITED(status))
                return WEXITSTATUS(status);
            // A death by signal is reported the way shells do it: SIGKILL, number 9, gives 137.
            return 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() >= until) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_ended = true;
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ChildProcess::Signal(int signal) const {
    if (m_pid > 0 && !m_ended)
        ::kill(m_pid, signal);
}

std::string ChildProcess::Output() const {
    std::ifstream in(m_output);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ChildProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds limit) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (Output().find(text) != std::string::npos)
            return true;
        int status = 0;
        if (m_pid <= 0 || ::waitpid(m_pid, &status, WNOHANG) == m_pid)
            return Output().find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

RunResult Run(const std::string& program, const std::vector<std::string>& args,
              const std::filesystem::path& scratch, std::chrono::milliseconds limit) {
    // The counter runs on across calls, so runs that share a scratch folder write run-1.txt,
    // run-2.txt and so on without overwriting each other.
    static int serial = 0;
    ChildProcess child(program, args, scratch / ("run-" + std::to_string(++serial) + ".txt"));
    RunResult result;
    if (auto status = child.Wait(limit))
        result.status = *status;
    result.output = child.Output();
    return result;
}

int FreeUdpPort() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick one, and getsockname then tells which. The result stays 0 when
    // either call fails.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

std::filesystem::path MakeScratchFolder(const std::string& name) {
    std::random_device seed;
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("quarrion-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(seed() % 100000));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace testing_support
