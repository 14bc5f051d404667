#include "tools/tool_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

#include "export/document_format.h"
#include "tools/usage_error.h"

namespace quorvel::tools {

namespace {

// dBASE keeps at most 10 characters of a field name; a longer one would be cut
// silently and could then collide with another field.
constexpr std::size_t kMaxFieldNameLength = 10;
// A character field's width is 16 bits; every other kind's is one byte.
constexpr int kMaxCharacterWidth = 65535;
constexpr int kMaxOtherWidth = 255;
constexpr int kDateWidth = 8;
constexpr int kLogicalWidth = 1;

// Ties the typed word to its enumerator. The two can differ: "delete" maps to remove, because
// delete is a C++ keyword.
struct CommandName {
    const char* name;
    ToolCommand command;
};

// Help has no entry: it is reached through --help or -h, and the plain word "help" is an unknown
// command.
constexpr CommandName kCommands[] = {
    {"info", ToolCommand::info},          {"list", ToolCommand::list},
    {"count", ToolCommand::count},        {"create", ToolCommand::create},
    {"append", ToolCommand::append},      {"set", ToolCommand::set},
    {"delete", ToolCommand::remove},      {"new-database", ToolCommand::newDatabase},
    {"export", ToolCommand::exportTable},
};

// The whole text must be one number that fits an int: "", "12x", " 12", "+5" and overflowing
// values give nullopt. "-5" is accepted, so callers check the range themselves.
std::optional<int> parseNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// Empty parts are kept, so "A::5" gives "A", "" and "5", and an empty text gives one empty part.
// The result therefore has at least one element, which parseFieldSpec relies on when it reports
// errors.
std::vector<std::string> splitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        // Without a further separator, at is npos; the difference is then a huge count that substr
        // cuts down to the end of the text.
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) {
            return parts;
        }
        start = at + 1;
    }
}

// The casts to unsigned char are required: the character functions are undefined for negative
// values, which a non-ASCII byte gives where char is signed.
bool isFieldName(const std::string& name) {
    if (name.empty() || name.size() > kMaxFieldNameLength ||
        !std::isalpha(static_cast<unsigned char>(name[0]))) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

std::string upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// Splits at the first equals sign, so "NOTE=a=b" sets NOTE to "a=b". "NOTE=" is accepted and gives
// an empty value; "=x" is refused because it has no name.
FieldAssignment parseAssignment(const std::string& text) {
    std::size_t at = text.find('=');
    if (at == std::string::npos || at == 0) {
        throw UsageError("expected NAME=VALUE, got \"" + text + "\"");
    }
    return {text.substr(0, at), text.substr(at + 1)};
}

// Options that take a value accept both "--opt value" and "--opt=value".
struct RawArguments {
    std::vector<std::string> positional;
    std::optional<std::string> codePage;
    std::optional<std::string> tableName;
    std::optional<std::string> filter;
    std::optional<std::string> schema;
    std::optional<std::string> format;
    std::optional<std::string> output;
    std::vector<std::string> fields;
    bool all = false;
    bool shared = false;
    bool help = false;
};

RawArguments splitArguments(const std::vector<std::string>& arguments) {
    RawArguments raw;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
            if (!optionsEnded && argument == "-h") {
                raw.help = true;
                continue;
            }
            raw.positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        std::string option = argument;
        std::optional<std::string> inlineValue;
        if (std::size_t eq = argument.find('='); eq != std::string::npos) {
            option = argument.substr(0, eq);
            inlineValue = argument.substr(eq + 1);
        }
        auto value = [&]() -> std::string {
            if (inlineValue) {
                return *inlineValue;
            }
            if (i + 1 >= arguments.size()) {
                throw UsageError("option " + option + " needs a value");
            }
            return arguments[++i];
        };
        auto once = [&](std::optional<std::string>& slot) {
            if (slot) {
                throw UsageError("option " + option + " given twice");
            }
            slot = value();
        };
        if (option == "--help" && !inlineValue) {
            raw.help = true;
        } else if (option == "--all" && !inlineValue) {
            raw.all = true;
        } else if (option == "--shared" && !inlineValue) {
            raw.shared = true;
        } else if (option == "--codepage") {
            once(raw.codePage);
        } else if (option == "--name") {
            once(raw.tableName);
        } else if (option == "--filter") {
            once(raw.filter);
        } else if (option == "--schema") {
            once(raw.schema);
        } else if (option == "--format") {
            once(raw.format);
        } else if (option == "--output") {
            once(raw.output);
        } else if (option == "--field") {
            raw.fields.push_back(value());
        } else {
            throw UsageError("unknown option " + argument);
        }
    }
    return raw;
}

void refuse(bool given, const char* option, const std::string& command) {
    if (given) {
        throw UsageError(std::string("option ") + option + " does not apply to " + command);
    }
}

}  // namespace

// Checks the parts from left to right and throws at the first bad one. "price:n:8:2" gives the
// name PRICE, type N, length 8 and 2 decimals; without the fourth part, decimals stays 0.
FieldSpec parseFieldSpec(const std::string& text) {
    std::vector<std::string> parts = splitAt(text, ':');
    if (parts.size() < 3 || parts.size() > 4) {
        throw UsageError("expected --field NAME:TYPE:LEN[:DEC], got \"" + text + "\"");
    }
    FieldSpec spec;
    spec.name = upper(parts[0]);
    if (!isFieldName(spec.name)) {
        throw UsageError("field name \"" + parts[0] +
                         "\" must be 1 to 10 letters, digits or underscores, starting with a "
                         "letter");
    }
    if (parts[1].size() != 1 || !std::isalnum(static_cast<unsigned char>(parts[1][0]))) {
        throw UsageError("field type \"" + parts[1] + "\" must be one letter");
    }
    // Uppercased before the comparisons below, so "c" gets the wide limit of a character field
    // just as "C" does.
    spec.type = upper(parts[1])[0];
    std::optional<int> length = parseNumber(parts[2]);
    int maxLength = spec.type == 'C' ? kMaxCharacterWidth : kMaxOtherWidth;
    if (!length || *length < 1 || *length > maxLength) {
        throw UsageError("field length \"" + parts[2] + "\" must be 1 to " +
                         std::to_string(maxLength));
    }
    spec.length = *length;
    if ((spec.type == 'D' && spec.length != kDateWidth) ||
        (spec.type == 'L' && spec.length != kLogicalWidth)) {
        throw UsageError("a field of type " + std::string(1, spec.type) + " is " +
                         std::to_string(spec.type == 'D' ? kDateWidth : kLogicalWidth) + " wide");
    }
    if (parts.size() == 4) {
        std::optional<int> decimals = parseNumber(parts[3]);
        bool numeric = spec.type == 'N' || spec.type == 'F';
        // Zero is allowed for every type, more only for N and F and only below the length: with
        // length 5, decimals may be 4 but not 5.
        if (!decimals || *decimals < 0 || (*decimals > 0 && !numeric) ||
            (*decimals > 0 && *decimals >= spec.length)) {
            throw UsageError("decimals \"" + parts[3] +
                             "\" must be 0, or less than the length of an N or F field");
        }
        spec.decimals = *decimals;
    }
    return spec;
}

ToolOptions parseToolArguments(const std::vector<std::string>& arguments) {
    RawArguments raw = splitArguments(arguments);
    ToolOptions options;
    if (raw.help) {
        options.command = ToolCommand::help;
        return options;
    }
    if (raw.positional.empty()) {
        throw UsageError("no command given");
    }
    const std::string commandName = raw.positional.front();
    auto known = std::find_if(std::begin(kCommands), std::end(kCommands),
                              [&](const CommandName& c) { return commandName == c.name; });
    if (known == std::end(kCommands)) {
        throw UsageError("unknown command \"" + commandName + "\"");
    }
    options.command = known->command;
    std::vector<std::string> rest(raw.positional.begin() + 1, raw.positional.end());
    if (rest.empty()) {
        throw UsageError(commandName + " needs " +
                         (options.command == ToolCommand::newDatabase ? "a folder" : "a table"));
    }
    options.path = rest.front();
    rest.erase(rest.begin());

    if (raw.codePage) {
        options.codePage = *raw.codePage;
    }
    options.tableName = raw.tableName;
    const bool walks =
        options.command == ToolCommand::list || options.command == ToolCommand::count;
    const bool exports = options.command == ToolCommand::exportTable;
    refuse(raw.filter.has_value() && !walks && !exports, "--filter", commandName);
    refuse(raw.all && !walks, "--all", commandName);
    refuse(raw.format.has_value() && !exports, "--format", commandName);
    refuse(raw.output.has_value() && !exports, "--output", commandName);
    refuse(raw.schema.has_value() && options.command != ToolCommand::create, "--schema",
           commandName);
    refuse(!raw.fields.empty() && options.command != ToolCommand::create, "--field", commandName);
    refuse(raw.tableName.has_value() && options.command == ToolCommand::newDatabase, "--name",
           commandName);
    // A new table has no other opener to share with.
    refuse(raw.shared && (options.command == ToolCommand::create ||
                          options.command == ToolCommand::newDatabase),
           "--shared", commandName);
    options.filter = raw.filter;
    options.all = raw.all;
    options.shared = raw.shared;

    auto noMoreArguments = [&]() {
        if (!rest.empty()) {
            throw UsageError("unexpected argument \"" + rest.front() + "\"");
        }
    };
    switch (options.command) {
        case ToolCommand::info:
        case ToolCommand::list:
        case ToolCommand::count:
        case ToolCommand::newDatabase:
            noMoreArguments();
            break;
        case ToolCommand::exportTable:
            noMoreArguments();
            if (!raw.format || !raw.output) {
                throw UsageError("export needs --format and --output");
            }
            if (!exports::formatByToolName(*raw.format)) {
                throw UsageError("unknown format \"" + *raw.format + "\"");
            }
            if (raw.output->empty()) {
                throw UsageError("--output needs a file name");
            }
            options.format = *raw.format;
            options.output = *raw.output;
            break;
        case ToolCommand::create: {
            noMoreArguments();
            if (raw.schema.has_value() == !raw.fields.empty()) {
                throw UsageError("create needs either --schema or --field");
            }
            if (raw.schema) {
                if (*raw.schema != "main" && *raw.schema != "sub" && *raw.schema != "status") {
                    throw UsageError("unknown schema \"" + *raw.schema + "\"");
                }
                options.schema = *raw.schema;
            }
            std::set<std::string> names;
            for (const std::string& text : raw.fields) {
                FieldSpec spec = parseFieldSpec(text);
                if (!names.insert(spec.name).second) {
                    throw UsageError("field " + spec.name + " given twice");
                }
                options.fields.push_back(spec);
            }
            break;
        }
        case ToolCommand::append:
            for (const std::string& text : rest) {
                options.assignments.push_back(parseAssignment(text));
            }
            break;
        case ToolCommand::set:
        case ToolCommand::remove: {
            if (rest.empty()) {
                throw UsageError(commandName + " needs a record number");
            }
            std::optional<int> recNo = parseNumber(rest.front());
            if (!recNo || *recNo < 1) {
                throw UsageError("record number \"" + rest.front() +
                                 "\" must be a whole number from 1");
            }
            options.recNo = *recNo;
            rest.erase(rest.begin());
            if (options.command == ToolCommand::remove) {
                noMoreArguments();
                break;
            }
            if (rest.empty()) {
                throw UsageError("set needs at least one NAME=VALUE");
            }
            for (const std::string& text : rest) {
                options.assignments.push_back(parseAssignment(text));
            }
            break;
        }
        case ToolCommand::help:
            break;
    }
    return options;
}

}  // namespace quorvel::tools
