/*
 * Writes documents to disk so that a failed export leaves no partial file behind. Both public
 * functions create a uniquely named file, arm RemoveOnFailure with its name, set its permissions
 * and let writeThrough run the content on the descriptor. Only after that has succeeded is the
 * guard released; writeDocumentFile first renames its file over the target.
 */
#include "export/document_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <ext/stdio_filebuf.h>

#include <cerrno>
#include <cstring>
#include <ios>
#include <vector>

#include "export/export_errors.h"

namespace quorvel::exports {

namespace {

constexpr char kViewPrefix[] = "EXP";
constexpr std::size_t kStreamBuffer = 256 * 1024;

// Gives "/home/u" for "/home/u/a.csv", "/" for "/a.csv" and "." for a bare "a.csv", so the result
// can be used as a folder in each case.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void cannotCreate(const std::string& path, int error) {
    throw EFCreateError("Cannot create file \"" + path + "\". " + std::strerror(error));
}

// The permissions a new file of the user gets.
mode_t newFileMode() {
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Runs content on the open file descriptor, which is closed afterwards however
// content ends; raises EWriteError (naming path) when the bytes do not all
// reach the file.
void writeThrough(int fd, const std::string& path, const DocumentContent& content) {
    try {
        // The buffer owns the descriptor from here on.
        __gnu_cxx::stdio_filebuf<char> buffer(fd, std::ios::out | std::ios::binary, kStreamBuffer);
        std::ostream out(&buffer);
        content(out);
        out.flush();
        const bool flushed = out.good();
        // close comes first in the test so that it runs even after a failed flush. It can itself
        // fail while writing out the last bytes, so both results count.
        if (buffer.close() == nullptr || !flushed) {
            throw EWriteError("Stream write error");
        }
    } catch (const EWriteError&) {
        // An EWriteError from the content is replaced as well, so the message names the file.
        // Other exceptions pass on, and the buffer's destructor closes the descriptor.
        throw EWriteError("Unable to write to " + path);
    }
}

// Removes a file when the scope ends without release().
class RemoveOnFailure {
  public:
    explicit RemoveOnFailure(std::string path) : path_(std::move(path)) {}
    ~RemoveOnFailure() {
        // An empty path means released.
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    RemoveOnFailure(const RemoveOnFailure&) = delete;
    RemoveOnFailure& operator=(const RemoveOnFailure&) = delete;
    void release() { path_.clear(); }

  private:
    std::string path_;
};

}  // namespace

void writeDocumentFile(const std::string& path, const DocumentContent& content) {
    // The temporary file sits beside the target because rename cannot cross file systems.
    // "/data/a.csv" gives "/data/.a.csv.XXXXXX".
    std::string temporary = folderOf(path) + "/." + nameOf(path) + ".XXXXXX";
    // mkstemp replaces the X's in place, so it needs a writable array with a terminating null.
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        cannotCreate(path, errno);
    }
    temporary.assign(name.data());
    RemoveOnFailure cleanup(temporary);
    // An existing document keeps its permissions; a new one gets the user's.
    struct stat existing {};
    // mkstemp creates the file readable by its owner alone, so the mode has to be set explicitly.
    // The mask 07777 drops the file type bits of st_mode.
    const mode_t mode =
        ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : newFileMode();
    ::fchmod(fd, mode);
    writeThrough(fd, path, content);
    // The guard is still armed here, so a failed rename also removes the temporary file.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        cannotCreate(path, errno);
    }
    cleanup.release();
}

std::string writeTemporaryDocument(const std::string& folder, const std::string& extension,
                                   const DocumentContent& content) {
    const std::string suffix = "." + extension;
    std::string pattern = folder;
    if (pattern.empty() || pattern.back() != '/') {
        pattern += '/';
    }
    pattern += std::string(kViewPrefix) + "XXXXXX" + suffix;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // The suffix length tells mkstemps where the X's end: 4 for ".csv".
    const int fd = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (fd < 0) {
        cannotCreate(pattern, errno);
    }
    const std::string path(name.data());
    RemoveOnFailure cleanup(path);
    ::fchmod(fd, newFileMode());
    writeThrough(fd, path, content);
    cleanup.release();
    return path;
}

}  // namespace quorvel::exports
