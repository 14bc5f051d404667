#pragma once

#include <QString>

#include <functional>

namespace quorvel::store {

// The text that tells the user a file is read-only and what that means for
// this run: "<path> is read-only: changes to it are not saved."
QString readOnlyNoticeText(const QString& path);

// Tells the installed hook, once per file and run, that a file the program
// meant to change is read-only (readOnlyNoticeText). Without a hook nothing is
// told. Safe to call from any thread; the hook runs on the caller's thread,
// with no lock held, so it may show a box whose event loop writes again.
void noticeReadOnlyFile(const QString& path);

// While it lives, read-only files are told to `tell`: the program shows them
// in an information box, tests record them. Each hook hears of every file
// afresh; the previous hook comes back at its end.
class ReadOnlyNoticeHook {
  public:
    explicit ReadOnlyNoticeHook(std::function<void(const QString& text)> tell);
    ~ReadOnlyNoticeHook();
    ReadOnlyNoticeHook(const ReadOnlyNoticeHook&) = delete;
    ReadOnlyNoticeHook& operator=(const ReadOnlyNoticeHook&) = delete;

  private:
    std::function<void(const QString& text)> previous_;
};

}  // namespace quorvel::store
