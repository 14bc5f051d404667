#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/field_type.h"

namespace quorvel::engine {

// Extended type code of ordinary fields (descriptor byte 12).
inline constexpr int dbftUndefined = 59;

// Bits of a descriptor's flags byte (TFieldFlag).
enum TFieldFlag : std::uint8_t {
    ffSystem = 1u << 0,
    ffCanStoreNull = 1u << 1,
    ffBinaryColumn = 1u << 2,
    ffAutoIncrement = 1u << 3,
};

// Bits of the header's table flags byte (TTableFlag).
enum TTableFlag : std::uint8_t {
    tfHasGotIndex = 1u << 0,
    tfHasGotMemo = 1u << 1,
    tfItIsDatabase = 1u << 2,
};

// One field of a table: set up by the host before CreateTable, rebuilt from
// the descriptors when the table opens.
struct TDbfFieldDef {
    std::string Name;       // at most 10 characters; upper case after open
    char field_type = 'C';  // dBASE type letter
    int extend_type = dbftUndefined;
    std::uint16_t len = 0;  // width in record bytes
    std::uint8_t dec = 0;   // decimals of N and F, else 0
    std::uint8_t FieldFlag = 0;
    int Offset = 0;    // offset inside the record; the first field is at 1
    int OffsetHD = 0;  // offset of the descriptor in the file
    int Tag = 0;       // free for the host

    // The field's type as field access and the filter language see it.
    FieldType DataType() const;
};

// The table's DBFFieldDefs collection.
class TDbfFieldDefs {
  public:
    TDbfFieldDef& Add(const std::string& name, char fieldType, int len = 0, int dec = 0);
    void Clear() { defs_.clear(); }
    int Count() const { return static_cast<int>(defs_.size()); }
    TDbfFieldDef& operator[](int i) { return defs_.at(static_cast<size_t>(i)); }
    const TDbfFieldDef& operator[](int i) const { return defs_.at(static_cast<size_t>(i)); }
    std::vector<TDbfFieldDef>::const_iterator begin() const { return defs_.begin(); }
    std::vector<TDbfFieldDef>::const_iterator end() const { return defs_.end(); }
    std::vector<TDbfFieldDef>& items() { return defs_; }

  private:
    std::vector<TDbfFieldDef> defs_;
};

}  // namespace quorvel::engine
