#include "engine/table/dbf_structure.h"

#include <cctype>

#include "engine/errors.h"

namespace quorvel::engine {

namespace {

[[noreturn]] void notDbf(const std::string& fileName) {
    throw EDatabaseError("TDbfTable.InternalOpen: File \"" + fileName + "\" is not DBF file");
}

[[noreturn]] void damaged(const std::string& fileName, const std::string& why) {
    throw EDatabaseError("TDbfTable.InternalOpen: File \"" + fileName +
                         "\" is not a readable DBF file: " + why);
}

bool isVisualFoxPro(xBaseVersion v) {
    return v == xBaseVersion::xVisualFoxPro;
}

// The open-time refusals of field kinds that the table's format cannot hold.
void checkKindAgainstVersion(char letter, xBaseVersion version) {
    const int rank = versionRank(version);
    const std::string prefix = "TDbfTable.HiddenInitFieldDefs: ";
    switch (letter) {
        case '+':
        case 'I':
        case 'O':
        case '@':
            if (version != xBaseVersion::xBaseVII && version != xBaseVersion::xVisualFoxPro) {
                throw EDatabaseError(prefix +
                                     "DBF Version must be greater then xBaseV for field type "
                                     "\"+\", \"I\", \"O\" and \"@\"!");
            }
            break;
        case 'B':
        case 'G':
            if (rank < versionRank(xBaseVersion::xBaseIV)) {
                throw EDatabaseError(prefix +
                                     "DBF Version must be greater then xBaseIII for field type "
                                     "\"B\" and \"G\"!");
            }
            break;
        case 'P':
            if (rank < versionRank(xBaseVersion::xFoxPro)) {
                throw EDatabaseError(
                    prefix + "DBF Version must be xFoxPro or greater for field type \"P\"!");
            }
            break;
        case 'T':
        case 'Y':
            if (!isVisualFoxPro(version)) {
                throw EDatabaseError(prefix +
                                     "DBF Version must be xVisualFoxPro or greater for field "
                                     "type \"" +
                                     std::string(1, letter) + "\"!");
            }
            break;
        default:
            break;
    }
}

}  // namespace

std::optional<int> fieldWidth(char letter, int length16, int lengthByte, xBaseVersion version) {
    const bool vfp = isVisualFoxPro(version);
    switch (letter) {
        case 'C':
        case '0':
            return length16;
        case 'N':
        case 'F':
            return lengthByte;
        case 'D':
            return 8;
        case 'L':
            return 1;
        case 'M':
        case 'P':
            return vfp ? 4 : 10;
        case 'B':
            return vfp ? 8 : 10;
        case 'G':
            return vfp ? 4 : 10;
        case 'T':
        case 'Y':
        case '@':
        case 'O':
            return 8;
        case 'I':
        case '+':
            return 4;
        default:
            return std::nullopt;
    }
}

DbfStructure readDbfStructure(TProxyStream& stream, const std::string& fileName) {
    DbfStructure s;
    const std::int64_t size = stream.Size();
    if (size < kHeaderSize || stream.ReadAt(0, s.header, kHeaderSize) != kHeaderSize) {
        notDbf(fileName);
    }
    const auto format = versionFromByte(s.header[kVersionOffset]);
    if (!format) {
        notDbf(fileName);
    }
    s.format = *format;
    s.tableFlags = s.header[kTableFlagsOffset];
    s.headerLength = readU16(s.header + kHeaderLengthOffset);
    s.recordLength = readU16(s.header + kRecordLengthOffset);
    if (s.recordLength == 0) {
        damaged(fileName, "the record length is 0");
    }
    if (s.headerLength > size) {
        damaged(fileName, "the header length runs past the end of the file");
    }
    const bool baseVII = s.format.version == xBaseVersion::xBaseVII;
    const std::uint32_t firstDescriptor = kHeaderSize + (baseVII ? kBaseVIIExtraHeader : 0);
    const std::uint32_t descriptorSize = baseVII ? kBaseVIIDescriptorSize : kDescriptorSize;

    std::vector<unsigned char> head(s.headerLength);
    if (s.headerLength > 0 && stream.ReadAt(0, head.data(), s.headerLength) !=
                                  static_cast<std::int64_t>(s.headerLength)) {
        notDbf(fileName);
    }
    int recordOffset = 1;
    for (std::uint32_t at = firstDescriptor;; at += descriptorSize) {
        if (at >= s.headerLength) {
            damaged(fileName, "the field descriptors have no terminator");
        }
        if (head[at] == kHeaderTerminator) {
            break;
        }
        if (at + descriptorSize > s.headerLength) {
            damaged(fileName, "a field descriptor runs past the header");
        }
        const unsigned char* d = head.data() + at;
        TDbfFieldDef def;
        const int nameSize = baseVII ? kBaseVIIFieldNameSize : kFieldNameSize;
        for (int i = 0; i < nameSize && d[kFieldNameOffset + i] != 0; ++i) {
            def.Name += static_cast<char>(std::toupper(d[kFieldNameOffset + i]));
        }
        while (!def.Name.empty() && def.Name.back() == ' ') {
            def.Name.pop_back();
        }
        while (!def.Name.empty() && def.Name.front() == ' ') {
            def.Name.erase(def.Name.begin());
        }
        const int typeAt = baseVII ? kBaseVIIFieldTypeOffset : kFieldTypeOffset;
        const int lenAt = baseVII ? kBaseVIIFieldLengthOffset : kFieldLengthOffset;
        def.field_type = static_cast<char>(d[typeAt]);
        def.extend_type = dbftUndefined;
        def.FieldFlag = baseVII ? 0 : d[kFieldFlagsOffset];
        const int length16 = baseVII ? d[lenAt] : readU16(d + lenAt);
        const auto width = fieldWidth(def.field_type, length16, d[lenAt], s.format.version);
        if (!width) {
            throw EDatabaseError("TDbfTable.HiddenInitFieldDefs: File \"" + fileName +
                                 "\": field \"" + def.Name + "\" has the unknown type \"" +
                                 std::string(1, def.field_type) + "\"");
        }
        checkKindAgainstVersion(def.field_type, s.format.version);
        def.len = static_cast<std::uint16_t>(*width);
        const int decAt = baseVII ? kBaseVIIFieldDecimalsOffset : kFieldDecimalsOffset;
        def.dec = (def.field_type == 'N' || def.field_type == 'F') ? d[decAt] : 0;
        def.Offset = recordOffset;
        def.OffsetHD = static_cast<int>(at);
        recordOffset += *width;
        s.fields.push_back(def);
    }
    if (s.fields.empty()) {
        damaged(fileName, "it has no fields");
    }
    if (static_cast<std::uint32_t>(recordOffset) > s.recordLength) {
        damaged(fileName, "the fields do not fit in the record length");
    }
    return s;
}

}  // namespace quorvel::engine
