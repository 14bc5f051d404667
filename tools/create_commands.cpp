#include "tools/create_commands.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/dbf_structure.h"
#include "engine/errors.h"
#include "engine/program_table_settings.h"
#include "store/issue_schema.h"
#include "tools/tool_table.h"
#include "tools/usage_error.h"

namespace quorvel::tools {

namespace {

template <std::size_t N>
std::vector<FieldSpec> fieldsOf(const std::array<store::FieldDefinition, N>& layout) {
    std::vector<FieldSpec> fields;
    for (const store::FieldDefinition& field : layout) {
        fields.push_back({field.name, field.type, field.width, 0});
    }
    return fields;
}

struct SplitPath {
    std::string folder;  // "." when the path names no folder
    std::string name;
};

SplitPath splitPath(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string joinPath(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The program finds its tables without regard to letter case, so a file whose
// name differs only in case would be the same table to it: refuse that too.
void refuseExisting(const std::string& path) {
    SplitPath split = splitPath(path);
    DIR* folder = opendir(split.folder.c_str());
    if (folder == nullptr) {
        return;  // creating the file reports why the folder cannot be used
    }
    std::string taken;
    while (dirent* entry = readdir(folder)) {
        if (strcasecmp(entry->d_name, split.name.c_str()) == 0) {
            taken = entry->d_name;
            break;
        }
    }
    closedir(folder);
    if (!taken.empty()) {
        std::string shown =
            path.find('/') == std::string::npos ? taken : joinPath(split.folder, taken);
        throw Exception("File \"" + shown + "\" already exists");
    }
}

// Claims the name with an exclusive create before the engine writes the
// table, so a file that appears in the meantime is not truncated either.
void claimNewFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) {
            throw Exception("File \"" + path + "\" already exists");
        }
        throw Exception("Cannot create \"" + path + "\": " + std::strerror(errno));
    }
    ::close(fd);
}

// A record longer than the cursor's buffer makes a table that every later
// command refuses to open ("BufferSize too small!"): refuse it here instead.
void refuseUnopenableRecord(const std::vector<FieldSpec>& fields) {
    long recordLength = 1;  // the deletion flag
    for (const FieldSpec& field : fields) {
        recordLength += engine::fieldWidth(field.type, field.length, field.length & 0xFF,
                                           engine::xBaseVersion::xBaseIII)
                            .value_or(0);
    }
    const long limit = engine::program_table::kBufferSize;
    if (recordLength > limit) {
        throw UsageError("the fields make a record of " + std::to_string(recordLength) +
                         " bytes (deletion flag included); a table can be opened with records "
                         "of at most " +
                         std::to_string(limit) + " bytes");
    }
}

void createTable(const std::string& path, const std::vector<FieldSpec>& fields,
                 const ToolOptions& options) {
    refuseUnopenableRecord(fields);
    refuseExisting(path);
    claimNewFile(path);
    try {
        ToolOptions tableOptions = options;
        tableOptions.path = path;
        auto table = makeToolTable(tableOptions);
        for (const FieldSpec& field : fields) {
            table->DBFFieldDefs().Add(field.name, field.type, field.length, field.decimals);
        }
        table->CreateTable();
    } catch (...) {
        // The file is ours and holds no data: leave the folder as it was.
        ::unlink(path.c_str());
        throw;
    }
}

}  // namespace

std::vector<FieldSpec> schemaFields(const std::string& schema) {
    if (schema == "main") {
        return fieldsOf(store::main_table::kFields);
    }
    if (schema == "sub") {
        return fieldsOf(store::sub_table::kFields);
    }
    if (schema == "status") {
        return fieldsOf(store::status_table::kFields);
    }
    throw Exception("Unknown schema \"" + schema + "\"");
}

void runCreate(const ToolOptions& options) {
    createTable(options.path,
                options.schema.empty() ? options.fields : schemaFields(options.schema), options);
}

void runNewDatabase(const ToolOptions& options) {
    struct stat info {};
    if (::stat(options.path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw Exception("Folder \"" + options.path + "\" does not exist");
    }
    const std::string mainPath = joinPath(options.path, store::kMainTableFile);
    const std::string subPath = joinPath(options.path, store::kSubTableFile);
    refuseExisting(mainPath);
    refuseExisting(subPath);
    createTable(mainPath, schemaFields("main"), options);
    try {
        createTable(subPath, schemaFields("sub"), options);
    } catch (...) {
        ::unlink(mainPath.c_str());
        throw;
    }
}

}  // namespace quorvel::tools
