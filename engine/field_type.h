#pragma once

namespace quorvel::engine {

// Data types of fields and of filter expression nodes.
enum class FieldType {
    ftUnknown,
    ftString,
    ftFixedChar,
    ftWideString,
    ftGuid,
    ftSmallint,
    ftInteger,
    ftWord,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftAutoInc,
    ftLargeint,
    ftDate,
    ftTime,
    ftDateTime,
    ftBoolean,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftOraBlob,
    ftOraClob,
    ftBytes,
};

}  // namespace quorvel::engine
