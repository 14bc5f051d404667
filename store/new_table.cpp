#include "store/new_table.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/errors.h"
#include "engine/table/dbf_table.h"

namespace quorvel::store {

namespace {

struct SplitPath {
    std::string folder;  // "." when the path names no folder
    std::string name;
};

SplitPath splitPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

void refuseExisting(const std::string& path) {
    const SplitPath split = splitPath(path);
    const std::string taken = existingNameIgnoringCase(split.folder, split.name);
    if (!taken.empty()) {
        // A bare name is told as the user typed it, a path with its folder.
        const std::string shown =
            path.find('/') == std::string::npos ? taken : joinedPath(split.folder, taken);
        throw Exception("File \"" + shown + "\" already exists");
    }
}

void claimNewFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) {
            throw Exception("File \"" + path + "\" already exists");
        }
        throw Exception("Cannot create \"" + path + "\": " + std::strerror(errno));
    }
    ::close(fd);
}

}  // namespace

std::string existingNameIgnoringCase(const std::string& folder, const std::string& name) {
    DIR* entries = ::opendir(folder.c_str());
    if (entries == nullptr) {
        return {};
    }
    std::string found;
    while (const dirent* entry = ::readdir(entries)) {
        if (std::strcmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
        if (found.empty() && ::strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
        }
    }
    ::closedir(entries);
    return found;
}

void createNewTableFile(engine::TDbfTable& table) {
    const std::string& path = table.DBFFileName();
    refuseExisting(path);
    claimNewFile(path);
    try {
        table.CreateTable();
    } catch (...) {
        // The file is ours and holds no data.
        ::unlink(path.c_str());
        throw;
    }
}

std::string joinedPath(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace quorvel::store
