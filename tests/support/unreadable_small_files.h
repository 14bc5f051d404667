#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace quorvel::test {

// The things at the name of a settings, list, layout or language file that no
// reader may take in (store/bounded_file.h): each would hang the program or
// fill its memory if it were read whole.
struct UnreadableSmallFile {
    const char* name;
    bool (*make)(const std::string& path);
    // The refusal's message after the path.
    const char* failure;
    // Refused for its size alone; a reader with a lower limit than the 8 MB
    // of most names it in its own message.
    bool oversized;
};

inline bool makeFifo(const std::string& path) {
    return ::mkfifo(path.c_str(), 0600) == 0;
}

inline bool makeLinkToDevZero(const std::string& path) {
    return ::symlink("/dev/zero", path.c_str()) == 0;
}

// One line one byte longer than the 8 MB a small file may hold.
inline constexpr std::size_t kOverSmallFileLimit = 8 * 1024 * 1024 + 1;

inline bool makeOverLimit(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << std::string(kOverSmallFileLimit, 'x');
    return static_cast<bool>(out);
}

inline constexpr UnreadableSmallFile kUnreadableSmallFiles[] = {
    {"a FIFO without a writer", makeFifo, " is not a regular file", false},
    {"a link to /dev/zero", makeLinkToDevZero, " is not a regular file", false},
    {"one line of 8 MB and a byte", makeOverLimit, " is larger than 8 MB", true},
};

// What is at `path`, so that a test can tell a refused file was left as it
// was: "FIFO", "link to <target>", "<n> bytes", "other" or "nothing".
inline std::string whatIsAt(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        return "nothing";
    }
    if (S_ISFIFO(st.st_mode)) {
        return "FIFO";
    }
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        return "link to " + std::string(target, length < 0 ? 0 : static_cast<std::size_t>(length));
    }
    if (S_ISREG(st.st_mode)) {
        return std::to_string(st.st_size) + " bytes";
    }
    return "other";
}

}  // namespace quorvel::test
