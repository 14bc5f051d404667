#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::tools {

enum class ToolCommand {
    help,
    info,
    list,
    count,
    create,
    append,
    set,
    remove,
    newDatabase,
    exportTable,
};

// One field of "create --field NAME:TYPE:LEN[:DEC]".
struct FieldSpec {
    std::string name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
};

// NAME=VALUE of append and set, both as typed (UTF-8).
using FieldAssignment = std::pair<std::string, std::string>;

inline constexpr char kDefaultCodePage[] = "CP1252";

// A parsed command line; only what the command takes is filled in.
struct ToolOptions {
    ToolCommand command = ToolCommand::help;
    std::string path;  // the table, or the folder of new-database
    std::string codePage = kDefaultCodePage;
    std::optional<std::string> tableName;
    std::optional<std::string> filter;
    bool all = false;
    // --shared: writing commands open the table shared with other writers
    // (the program's "Share databases with other users"), with its locks.
    bool shared = false;
    std::string schema;  // main, sub or status
    std::vector<FieldSpec> fields;
    std::int64_t recNo = 0;
    std::vector<FieldAssignment> assignments;
    std::string format;  // export: html, doc, xls, txt, rtf, csv, tab, dif or slk
    std::string output;  // export: the document's path
};

// Reads the arguments after the program name. Raises UsageError for anything
// that does not fit a command's form.
ToolOptions parseToolArguments(const std::vector<std::string>& arguments);

// "NAME:TYPE:LEN[:DEC]"; raises UsageError when malformed.
FieldSpec parseFieldSpec(const std::string& text);

}  // namespace quorvel::tools
