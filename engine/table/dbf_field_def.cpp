#include "engine/table/dbf_field_def.h"

namespace quorvel::engine {

FieldType TDbfFieldDef::DataType() const {
    switch (field_type) {
        case 'C':
            return FieldType::ftString;
        case 'D':
            return FieldType::ftDate;
        case 'N':
        case 'F':
            if (dec > 0) {
                return FieldType::ftFloat;
            }
            return len > 9 ? FieldType::ftLargeint : FieldType::ftInteger;
        case 'L':
            return FieldType::ftBoolean;
        case 'M':
            return FieldType::ftMemo;
        case 'B':
        case 'G':
        case 'P':
            return FieldType::ftBlob;
        case 'T':
        case '@':
            return FieldType::ftDateTime;
        case 'Y':
            return FieldType::ftCurrency;
        case 'I':
            return FieldType::ftInteger;
        case '+':
            return FieldType::ftAutoInc;
        case 'O':
            return FieldType::ftFloat;
        case '0':
            return FieldType::ftBytes;
        default:
            return FieldType::ftUnknown;
    }
}

TDbfFieldDef& TDbfFieldDefs::Add(const std::string& name, char fieldType, int len, int dec) {
    TDbfFieldDef def;
    def.Name = name;
    def.field_type = fieldType;
    def.len = static_cast<std::uint16_t>(len);
    def.dec = static_cast<std::uint8_t>(dec);
    defs_.push_back(def);
    return defs_.back();
}

}  // namespace quorvel::engine
