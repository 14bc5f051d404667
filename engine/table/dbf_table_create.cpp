#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "engine/errors.h"
#include "engine/table/dbf_structure.h"
#include "engine/table/dbf_table.h"

namespace quorvel::engine {

namespace {

constexpr int kMemoHeaderSize = 512;
constexpr int kVisualFoxProBacklink = 263;

void checkKindForCreate(char letter, xBaseVersion version) {
    const int rank = versionRank(version);
    const std::string prefix = "TDbfTable.CreateTable: ";
    switch (letter) {
        case 'I':
        case '+':
        case 'O':
        case '@':
            if (rank < versionRank(xBaseVersion::xBaseVII)) {
                throw EDatabaseError(prefix +
                                     "DBF Version must be greater then xBaseVII for fields "
                                     "\"I\", \"+\", \"O\", \"@\"!");
            }
            break;
        case 'B':
        case 'G':
            if (rank <= versionRank(xBaseVersion::xBaseIV)) {
                throw EDatabaseError(
                    prefix +
                    "DBF Version must be greater then xBaseIV for field type \"B\" or "
                    "\"G\"!");
            }
            break;
        case 'F':
            if (rank <= versionRank(xBaseVersion::xBaseIII)) {
                throw EDatabaseError(
                    prefix + "DBF Version must be greater then xBaseIII for field type \"F\"!");
            }
            break;
        case 'P':
        case 'T':
        case 'Y':
            if (rank < versionRank(xBaseVersion::xFoxPro)) {
                throw EDatabaseError(prefix +
                                     "DBF Version must be xFoxPro or greater for field type \"" +
                                     std::string(1, letter) + "\"!");
            }
            break;
        default:
            break;
    }
}

bool needsMemo(char letter, xBaseVersion v) {
    switch (letter) {
        case 'M':
            return true;
        case 'B':
            return v == xBaseVersion::xBaseV || v == xBaseVersion::xBaseVII;
        case 'G':
            return v == xBaseVersion::xBaseV || v == xBaseVersion::xBaseVII ||
                   v == xBaseVersion::xFoxPro || v == xBaseVersion::xVisualFoxPro;
        case 'P':
            return v == xBaseVersion::xFoxPro || v == xBaseVersion::xVisualFoxPro;
        default:
            return false;
    }
}

std::uint8_t memoVersionByte(xBaseVersion v) {
    switch (v) {
        case xBaseVersion::xBaseIV:
            return 0x8B;
        case xBaseVersion::xBaseV:
        case xBaseVersion::xBaseVII:
            return 0x8C;
        case xBaseVersion::xFoxPro:
            return 0xF5;
        default:
            return 0x83;
    }
}

// An empty memo file beside the table: a dBASE memo of 512-byte blocks or a
// FoxPro memo of 64-byte blocks, the next free block right after the header.
void createMemoFile(const std::string& tableName, bool foxPro) {
    std::string name = tableName;
    const size_t dot = name.find_last_of('.');
    const size_t slash = name.find_last_of('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        name.erase(dot);
    }
    name += foxPro ? ".fpt" : ".dbt";
    std::vector<unsigned char> head(kMemoHeaderSize, 0);
    if (foxPro) {
        head[3] = kMemoHeaderSize / 64;  // next free block, big-endian
        head[7] = 64;                    // block size, big-endian
    } else {
        head[0] = 1;
        writeU16(head.data() + 20, kMemoHeaderSize);
    }
    TProxyStream memo;
    memo.FileName = name;
    memo.CreateStream();
    if (!memo.IsOpen() || memo.WriteAt(0, head.data(), kMemoHeaderSize) != kMemoHeaderSize) {
        throw EDatabaseError("TDbfTable.CreateTable: Create error");
    }
    memo.CloseStream();
}

}  // namespace

void TDbfTable::CreateTable() {
    if (Active()) {
        throw EDatabaseError("TDbfTable.CreateTable: Can not create table while dataset is open");
    }
    TProxyStream& out = stream_;
    out.FileName = fileName_;
    out.ProxyStreamType = storageType_;
    out.CreateStream();
    if (!out.IsOpen()) {
        throw EDatabaseError("TDbfTable.CreateTable: Create error");
    }
    struct CloseOnExit {
        TProxyStream& s;
        ~CloseOnExit() {
            if (s.ProxyStreamType == TProxyStreamType::pstFile) {
                s.CloseStream();
            }
        }
    } closer{out};

    const xBaseVersion version = dbfVersion_;
    const bool baseVII = version == xBaseVersion::xBaseV || version == xBaseVersion::xBaseVII;
    const bool vfp = version == xBaseVersion::xVisualFoxPro;
    std::int64_t position = 0;
    auto put = [&](const void* bytes, size_t count) {
        writeOrRaise(position, static_cast<const unsigned char*>(bytes), count);
        position += static_cast<std::int64_t>(count);
    };

    unsigned char header[kHeaderSize] = {};
    header[kVersionOffset] = baseVII ? 0x04 : vfp ? 0x30 : 0x03;
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    header[kUpdateDateOffset] = static_cast<unsigned char>(today.tm_year);
    header[kUpdateDateOffset + 1] = static_cast<unsigned char>(today.tm_mon + 1);
    header[kUpdateDateOffset + 2] = static_cast<unsigned char>(today.tm_mday);
    std::uint32_t headerLength = 1;
    std::uint32_t recordLength = 1;
    header[kTableFlagsOffset] = foxTableFlag_;
    writeU16(header + kHeaderLengthOffset, headerLength);
    writeU16(header + kRecordLengthOffset, recordLength);
    put(header, sizeof header);
    headerLength += kHeaderSize;
    if (baseVII) {
        // dBASE 7 header block: language driver name and reserved bytes.
        const unsigned char block[kBaseVIIExtraHeader] = {};
        put(block, sizeof block);
        headerLength += kBaseVIIExtraHeader;
    }

    std::vector<TDbfFieldDef> defs(fieldDefs_.begin(), fieldDefs_.end());
    if (vfp) {
        int nullable = 0;
        for (const TDbfFieldDef& d : defs) {
            nullable += (d.FieldFlag & ffCanStoreNull) ? 1 : 0;
        }
        if (nullable > 0) {
            TDbfFieldDef flags;
            flags.Name = "_NULLFLAGS";
            flags.field_type = '0';
            flags.len = static_cast<std::uint16_t>((nullable + 7) / 8);
            flags.FieldFlag = ffSystem | ffBinaryColumn;
            defs.push_back(flags);
        }
    }
    if (defs.empty()) {
        throw EDatabaseError(
            "TDbfTable.CreateTable: You should define one field at least to create table!");
    }

    bool memo = false;
    for (const TDbfFieldDef& d : defs) {
        if (d.field_type == 'E') {
            throw EDatabaseError("Extend_type incarect!");
        }
        const auto width = fieldWidth(d.field_type, d.len, d.len & 0xFF, version);
        if (!width) {
            throw EDatabaseError("Field_type incarect!");
        }
        recordLength += static_cast<std::uint32_t>(*width);
        if (recordLength > 0xFFFF) {
            throw EDatabaseError("TDbfTable.CreateTable: The record length exceeds 65535 bytes");
        }
        checkKindForCreate(d.field_type, version);
        if (needsMemo(d.field_type, version)) {
            memo = true;
            if (vfp) {
                header[kTableFlagsOffset] |= tfHasGotMemo;
            } else {
                header[kVersionOffset] = memoVersionByte(version);
            }
        }
        const std::uint16_t storedLength = static_cast<std::uint16_t>(*width);
        if (baseVII) {
            unsigned char desc[kBaseVIIDescriptorSize] = {};
            std::memcpy(desc, d.Name.data(),
                        std::min<size_t>(d.Name.size(), kBaseVIIFieldNameSize - 1));
            desc[kBaseVIIFieldTypeOffset] = static_cast<unsigned char>(d.field_type);
            desc[kBaseVIIFieldLengthOffset] = static_cast<unsigned char>(storedLength & 0xFF);
            desc[kBaseVIIFieldDecimalsOffset] = d.dec;
            writeU32(desc + kBaseVIIAutoIncNextOffset, 1);
            put(desc, sizeof desc);
            headerLength += kBaseVIIDescriptorSize;
        } else {
            unsigned char desc[kDescriptorSize] = {};
            std::memcpy(desc + kFieldNameOffset, d.Name.data(),
                        std::min<size_t>(d.Name.size(), kFieldNameSize - 1));
            desc[kFieldTypeOffset] = static_cast<unsigned char>(d.field_type);
            desc[kExtendTypeOffset] = static_cast<unsigned char>(d.extend_type);
            const bool wide = d.field_type == 'C' || d.field_type == '0';
            desc[kFieldLengthOffset] = static_cast<unsigned char>(storedLength & 0xFF);
            desc[kFieldDecimalsOffset] =
                wide ? static_cast<unsigned char>(storedLength >> 8) : d.dec;
            desc[kFieldFlagsOffset] = d.FieldFlag;
            writeU32(desc + kAutoIncNextOffset, 1);
            desc[kAutoIncStepOffset] = 1;
            put(desc, sizeof desc);
            headerLength += kDescriptorSize;
        }
    }
    put(&kHeaderTerminator, 1);
    headerLength += 1;
    put(&kEndOfFileMarker, 1);  // counted by the initial 1
    if (vfp) {
        const std::vector<unsigned char> backlink(kVisualFoxProBacklink, 0);
        put(backlink.data(), backlink.size());
        headerLength += kVisualFoxProBacklink;
    }
    if (headerLength > 0xFFFF) {
        throw EDatabaseError("TDbfTable.CreateTable: The header length exceeds 65535 bytes");
    }
    out.Seek(position, TSeekOrigin::soBeginning);
    out.Truncate();
    writeU16(header + kHeaderLengthOffset, headerLength);
    writeU16(header + kRecordLengthOffset, recordLength);
    position = 0;
    put(header, sizeof header);
    if (memo && storageType_ == TProxyStreamType::pstFile) {
        createMemoFile(fileName_,
                       version == xBaseVersion::xFoxPro || version == xBaseVersion::xVisualFoxPro);
    }
}

}  // namespace quorvel::engine
