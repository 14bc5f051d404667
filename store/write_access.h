#pragma once

#include <QString>

#include <functional>

namespace quorvel::store {

// Whether this process may change the existing file at `path`. The answer is
// the operating system's (the effective user's permission, a read-only file
// system) unless a ScopedWriteAccessCheck stands in for it.
//
// A file the answer refuses is never replaced, even where its folder would
// allow the rename: a file the user made read-only, or one that belongs to
// another user, stays as it is and keeps its owner.
bool mayWriteFile(const QString& path);

// While it lives, `mayWrite` answers mayWriteFile for the whole process, so a
// test run by root can see what a user who may not write a file sees. One
// stands in at a time; the previous answer comes back at its end.
class ScopedWriteAccessCheck {
  public:
    explicit ScopedWriteAccessCheck(std::function<bool(const QString& path)> mayWrite);
    ~ScopedWriteAccessCheck();
    ScopedWriteAccessCheck(const ScopedWriteAccessCheck&) = delete;
    ScopedWriteAccessCheck& operator=(const ScopedWriteAccessCheck&) = delete;

  private:
    std::function<bool(const QString& path)> previous_;
};

}  // namespace quorvel::store
