#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/table/dbf_table.h"
#include "engine/table/program_table_settings.h"

namespace quorvel::engine::test {

// A folder of its own for one test, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dbftest-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct FieldSpec {
    std::string name;
    char type;
    int len;
    int dec = 0;
};

inline void putU16(std::string& s, size_t at, unsigned v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void putU32(std::string& s, size_t at, unsigned v) {
    putU16(s, at, v & 0xFFFF);
    putU16(s, at + 2, v >> 16);
}
inline unsigned getU16(const std::string& s, size_t at) {
    return static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8);
}
inline unsigned getU32(const std::string& s, size_t at) {
    return getU16(s, at) | (getU16(s, at + 2) << 16);
}

// The bytes of a dBASE III table built by hand, independent of the engine:
// header, descriptors, terminator, optional padding byte(s) counted in the
// header length, the records, and an optional end-of-file marker.
struct TableBytes {
    std::vector<FieldSpec> fields;
    std::vector<std::string> records;  // each: flag byte + field bytes
    std::string afterTerminator;       // e.g. "\x1A" as CreateTable writes
    bool endMarker = true;
    unsigned char version = 0x03;
    int headerCount = -1;  // value of the header's record count; -1 = records.size()

    unsigned recordLength() const {
        unsigned n = 1;
        for (const auto& f : fields)
            n += static_cast<unsigned>(f.len);
        return n;
    }
    unsigned headerLength() const {
        return static_cast<unsigned>(32 + 32 * fields.size() + 1 + afterTerminator.size());
    }
    std::string build() const {
        std::string s(32, '\0');
        s[0] = static_cast<char>(version);
        s[1] = 109;
        s[2] = 1;
        s[3] = 2;
        putU32(s, 4,
               headerCount < 0 ? static_cast<unsigned>(records.size())
                               : static_cast<unsigned>(headerCount));
        putU16(s, 8, headerLength());
        putU16(s, 10, recordLength());
        for (const auto& f : fields) {
            std::string d(32, '\0');
            d.replace(0, f.name.size(), f.name);
            d[11] = f.type;
            d[16] = static_cast<char>(f.len & 0xFF);
            d[17] = static_cast<char>(f.type == 'C' ? (f.len >> 8) : f.dec);
            s += d;
        }
        s += '\x0D';
        s += afterTerminator;
        for (const auto& r : records)
            s += r;
        if (endMarker)
            s += '\x1A';
        return s;
    }
};

// A record of the given fields from already padded field texts.
inline std::string record(const std::string& fieldBytes, bool deleted = false) {
    return std::string(1, deleted ? '*' : ' ') + fieldBytes;
}

inline std::string pad(const std::string& text, size_t width) {
    std::string s = text.substr(0, width);
    s.resize(width, ' ');
    return s;
}

// A table object set up as the program sets up its tables.
inline void configureAsProgram(TDbfTable& t, const std::string& path) {
    configureProgramTable(t, "dd/MM/yyyy");
    t.SetDBFFileName(path);
}

// Number of file descriptors this process holds open.
inline int openDescriptorCount() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++n;
    }
    return n;
}

}  // namespace quorvel::engine::test
