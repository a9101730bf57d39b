#pragma once
// One test of this program run as a fresh child process that a test kills with SIGKILL at
// a moment of its choosing; the child reports through a pipe.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

namespace testsupport {

class KilledChild {
  public:
    static constexpr const char* kFdVar = "NEST_CHILD_FD";

    // In the child: whether this run is the child's, and the line it reports on.
    static bool inChild() { return std::getenv(kFdVar) != nullptr; }
    static void report(std::string_view line) {
        static const int fd = std::atoi(std::getenv(kFdVar));
        std::string text(line);
        text += '\n';
        // A line is one write below the pipe's atomic size, so lines never interleave.
        if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            std::_Exit(3);
    }

    // Starts the test named by filter with the given variables and waits for its first
    // line, which it sends once it runs; started() is false if it ended before that.
    KilledChild(const std::string& filter, const std::map<std::string, std::string>& env) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            // The parent's output shows the parent's test, not a line per child.
            if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) ::dup2(null, 1);
            for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
            ::setenv(kFdVar, std::to_string(fds[1]).c_str(), 1);
            const std::string arg = "--gtest_filter=" + filter;
            const char* argv[] = {"killed-child", arg.c_str(), nullptr};
            ::execv("/proc/self/exe", const_cast<char* const*>(argv));
            std::_Exit(127);
        }
        ::close(fds[1]);
        out_ = fds[0];
        // Waiting for the first line keeps a slow start from eating the pause before a kill.
        char c;
        while (::read(out_, &c, 1) == 1)
            if (c == '\n') {
                started_ = true;
                break;
            }
    }
    KilledChild(const KilledChild&) = delete;
    KilledChild& operator=(const KilledChild&) = delete;
    ~KilledChild() {
        if (pid_ > 0) kill();
    }

    bool started() const { return started_; }
    // After kill(): false if the child had ended by itself before (a crash or an exit).
    bool diedOfTheKill() const { return killed_; }

    // Reads what the child sends until it sends this line; false if it ended first.
    bool waitFor(std::string_view line) {
        std::string current;
        for (char c; ::read(out_, &c, 1) == 1;) {
            read_ += c;
            if (c != '\n')
                current += c;
            else if (current == line)
                return true;
            else
                current.clear();
        }
        return false;
    }

    // Kills the child and returns the lines it sent after the first, whole lines only.
    std::string kill() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        killed_ = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        pid_ = -1;
        std::string all = std::move(read_);
        char buf[4096];
        for (ssize_t n; (n = ::read(out_, buf, sizeof buf)) > 0;) all.append(buf, n);
        ::close(out_);
        return all.substr(0, all.rfind('\n') + 1);
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool started_ = false;
    bool killed_ = false;
    std::string read_;  // lines waitFor read, kept for kill()
};

}  // namespace testsupport
