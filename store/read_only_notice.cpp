#include "store/read_only_notice.h"

#include "store/program_texts.h"

#include <QSet>

#include <mutex>
#include <utility>

namespace quorvel::store {

namespace {

std::mutex noticeLock;
std::function<void(const QString&)> installedHook;
// The files told to the installed hook, so that each is told once: a
// read-only settings file is written at every start and close.
QSet<QString> toldFiles;

}  // namespace

QString readOnlyNoticeText(const QString& path) {
    return shownText(texts::kReadOnlyNotice).arg(path);
}

void noticeReadOnlyFile(const QString& path) {
    std::function<void(const QString&)> tell;
    {
        const std::lock_guard lock(noticeLock);
        if (!installedHook || toldFiles.contains(path)) {
            return;
        }
        toldFiles.insert(path);
        tell = installedHook;
    }
    tell(readOnlyNoticeText(path));
}

ReadOnlyNoticeHook::ReadOnlyNoticeHook(std::function<void(const QString& text)> tell) {
    const std::lock_guard lock(noticeLock);
    previous_ = std::exchange(installedHook, std::move(tell));
    toldFiles.clear();
}

ReadOnlyNoticeHook::~ReadOnlyNoticeHook() {
    const std::lock_guard lock(noticeLock);
    installedHook = std::move(previous_);
    toldFiles.clear();
}

}  // namespace quorvel::store
