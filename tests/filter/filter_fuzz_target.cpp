#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/errors.h"
#include "engine/filter/expr_parser.h"
#include "fake_table.h"

using quorvel::engine::DbfDate;
using quorvel::engine::TDbfExprParser;
using quorvel::engine::testing::FakeTable;

// Any filter text: compiling and evaluating it may fail only with the
// system's own errors. Anything else (another exception, a crash, a read out
// of bounds) is a fault.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FakeTable* table = [] {
        auto* t = new FakeTable();
        t->addRow(
            {"Editor", "Open", "ADMIN", "Crash on start", DbfDate{2009, 12, 31}, 3, 12.5, true});
        t->addRow({"", "", "", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt});
        t->addRow({"Viewer", "Closed", "it's", "acbc", DbfDate{1999, 1, 2}, -7, 0.99, false});
        return t;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    TDbfExprParser parser(*table);
    for (int options = 0; options < 4; ++options) {
        table->setCurrent(0);
        try {
            parser.Prepare(text, static_cast<unsigned>(options));
        } catch (const quorvel::Exception&) {
            continue;
        }
        for (int row = 0; row <= table->recordCount(); ++row) {
            table->setCurrent(row);  // the last one is "no record"
            try {
                parser.EvaluateAsBoolean();
            } catch (const quorvel::Exception&) {
            }
        }
    }
    return 0;
}
