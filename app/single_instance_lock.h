#pragma once

#include <string>

namespace quorvel::app {

// Keeps the program to one running copy per user: an exclusive, non-blocking
// flock on a lock file. The kernel drops the lock when the process ends, so a
// crashed copy never blocks the next start.
class SingleInstanceLock {
  public:
    enum class Outcome {
        Acquired,       // this process is the running copy
        HeldElsewhere,  // another copy holds the lock
        Unavailable,    // the lock file could not be opened
    };

    // Tries the lock file at the given path; never waits.
    explicit SingleInstanceLock(const std::string& lockFilePath);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    Outcome outcome() const { return outcome_; }
    bool acquired() const { return outcome_ == Outcome::Acquired; }
    // The open descriptor while the lock is held, else -1.
    int descriptor() const { return fd_; }

  private:
    Outcome outcome_ = Outcome::Unavailable;
    int fd_ = -1;
};

// The lock file named after "Quorvel" for the given runtime folder (the value
// of XDG_RUNTIME_DIR, may be empty) and temporary folder. The runtime folder
// is private to the user; the shared temporary folder gets the user id in the
// name so that two users never share one lock.
std::string lockFilePathFor(const std::string& runtimeFolder, const std::string& tempFolder,
                            unsigned userId);

// The lock file of this process's environment.
std::string defaultLockFilePath();

}  // namespace quorvel::app
