#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <string>

namespace quorvel::engine::test {

// The other end of a ChildProcess's pipes, as the child's body sees it.
class ChildChannel {
  public:
    ChildChannel(int in, int out) : in_(in), out_(out) {}
    // Tells the parent one byte.
    void tell(char c) { (void)!::write(out_, &c, 1); }
    // Sends the parent bytes it reads with ChildProcess::drain.
    void send(const void* bytes, std::size_t count) {
        const auto* p = static_cast<const char*>(bytes);
        while (count > 0) {
            const ssize_t put = ::write(out_, p, count);
            if (put <= 0) {
                return;
            }
            p += put;
            count -= static_cast<std::size_t>(put);
        }
    }
    // Waits for the parent's next byte; 0 once the parent has let go.
    char wait() {
        char c = 0;
        return ::read(in_, &c, 1) == 1 ? c : 0;
    }

  private:
    int in_;
    int out_;
};

// A forked child process that runs a body and talks with the test through
// two pipes, so a test can hold the child at a chosen moment: while it holds
// a lock, before it writes. The child leaves with _exit (the body's result;
// 98 when it raised), so nothing of the test runner runs twice.
class ChildProcess {
  public:
    explicit ChildProcess(const std::function<int(ChildChannel&)>& body) {
        int down[2];
        int up[2];
        if (::pipe(down) != 0 || ::pipe(up) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(down[1]);
            ::close(up[0]);
            ChildChannel channel(down[0], up[1]);
            int code = 98;
            try {
                code = body(channel);
            } catch (...) {
            }
            ::_exit(code);
        }
        ::close(down[0]);
        ::close(up[1]);
        toChild_ = down[1];
        fromChild_ = up[0];
    }
    ~ChildProcess() {
        if (pid_ > 0 && status_ < -1000) {
            kill();
        }
        closePipes();
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The child's next byte; 0 when it ended without one.
    char next() {
        char c = 0;
        return ::read(fromChild_, &c, 1) == 1 ? c : 0;
    }
    void tell(char c) { (void)!::write(toChild_, &c, 1); }
    // Everything the child sends from now until it ends.
    std::string drain() {
        std::string bytes;
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fromChild_, buffer, sizeof buffer);
            if (got <= 0) {
                return bytes;
            }
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }
    // Lets go of the child (its wait() gives 0) and waits for its end: the
    // exit status, or minus the signal that ended it.
    int finish() {
        if (toChild_ >= 0) {
            ::close(toChild_);
            toChild_ = -1;
        }
        return reap();
    }
    // Ends the child at once, as a crash or kill -9 would.
    int kill() {
        ::kill(pid_, SIGKILL);
        return reap();
    }
    pid_t pid() const { return pid_; }

  private:
    int reap() {
        if (status_ >= -1000) {
            return status_;
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        return status_;
    }
    void closePipes() {
        if (toChild_ >= 0) {
            ::close(toChild_);
        }
        if (fromChild_ >= 0) {
            ::close(fromChild_);
        }
        toChild_ = fromChild_ = -1;
    }

    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    int status_ = -10000;  // not reaped yet
};

}  // namespace quorvel::engine::test
