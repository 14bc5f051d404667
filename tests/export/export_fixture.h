#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/table/dbf_table.h"

namespace quorvel::exports::test {

// A folder of its own for one test, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "exporttest-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string path() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            all.push_back(entry.path().filename().string());
        }
        std::sort(all.begin(), all.end());
        return all;
    }

  private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One record of the awkward table, as UTF-8 text; nullopt is an empty field.
struct AwkwardRecord {
    std::string name;
    std::optional<std::string> text;
    std::optional<std::string> quantity;  // as typed, "12.50"
    std::optional<std::string> when;      // "yyyy-MM-dd"
    std::optional<bool> done;
};

// The values every format must carry: separators and quotes, markup, line
// breaks and tabs, letters outside ASCII (stored in CP1252), empty fields, a
// value as long as the field, texts that spreadsheets would take for formulas,
// and web addresses.
inline std::vector<AwkwardRecord> awkwardRecords() {
    std::string longText;
    for (int i = 0; longText.size() < 254; ++i) {
        longText += std::to_string(i % 10);
    }
    return {
        {"quotes", "He said \"hi\", then; left", "12.50", "2024-05-02", true},
        {"script", "<script>alert(1)</script>", "-3.25", "1999-12-31", false},
        {"break", "line one\r\nline two", std::nullopt, std::nullopt, std::nullopt},
        {"accents", "Caf\xC3\xA9 \xE2\x82\xAC \xC3\xB1 \xC3\x9F", "0.00", "2000-02-29", true},
        {"empty", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"long", longText, "99999.99", "1900-03-01", false},
        {"equals", "=1+1", "1.00", std::nullopt, std::nullopt},
        {"plus", "+2", std::nullopt, std::nullopt, std::nullopt},
        {"minus", "-3", std::nullopt, std::nullopt, std::nullopt},
        {"at", "@SUM(A1)", std::nullopt, std::nullopt, std::nullopt},
        {"tab", "tab\there", std::nullopt, std::nullopt, std::nullopt},
        {"link", "https://example.org/?a=1&b=2", std::nullopt, std::nullopt, std::nullopt},
        {"script2", "javascript:alert(1)", std::nullopt, std::nullopt, std::nullopt},
        {"rtf", "{\\rtf1 \\par}", std::nullopt, std::nullopt, std::nullopt},
    };
}

inline std::string toCp1252(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (utf8.compare(i, 3, "\xE2\x82\xAC") == 0) {
            out += '\x80';
            i += 2;
        } else {
            // Two-byte sequences of Latin-1.
            out += static_cast<char>(((c & 0x1F) << 6) |
                                     (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            ++i;
        }
    }
    return out;
}

// Creates a table NAME C 10, TEXT C 254, QTY N 8.2, WHEN D, DONE L with the
// records, text in CP1252.
inline void createAwkwardTable(const std::string& path,
                               const std::vector<AwkwardRecord>& records = awkwardRecords()) {
    engine::TDbfTable table("awkward");
    table.SetDBFFileName(path);
    table.DBFFieldDefs().Add("NAME", 'C', 10);
    table.DBFFieldDefs().Add("TEXT", 'C', 254);
    table.DBFFieldDefs().Add("QTY", 'N', 8, 2);
    table.DBFFieldDefs().Add("WHEN", 'D', 8);
    table.DBFFieldDefs().Add("DONE", 'L', 1);
    table.CreateTable();
    table.SetAccessMode(18);
    table.SetShortDateFormat("yyyy-MM-dd");
    table.SetTrimCType(true);
    table.Open();
    for (const AwkwardRecord& r : records) {
        table.Append();
        table.SetEditText(0, r.name);
        table.SetEditText(1, r.text ? toCp1252(*r.text) : std::string());
        table.SetEditText(2, r.quantity.value_or(""));
        table.SetEditText(3, r.when.value_or(""));
        table.SetEditText(4, r.done ? (*r.done ? "T" : "F") : "");
        table.Post();
    }
    table.Close();
}

// Opens a table for export as the program does: trimmed text, deleted
// records hidden, reading only.
inline void openForExport(engine::TDbfTable& table, const std::string& path) {
    table.SetDBFFileName(path);
    table.SetTrimCType(true);
    table.SetSetDeleted(true);
    table.SetAccessMode(0x20);
    table.Open();
}

}  // namespace quorvel::exports::test
