#pragma once

#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/filter/expr_evaluator.h"
#include "engine/filter/expr_parser.h"
#include "engine/filter/expr_text.h"
#include "fake_table.h"
#include "tests/support/failure_of.h"

namespace quorvel::engine::testing {

// The small table every filter test runs on (record numbers count from 1).
inline FakeTable makeIssueTable() {
    FakeTable t;
    t.addRow({"Editor", "Open", "ADMIN", "Crash on start", DbfDate{2009, 12, 31}, 3, 12.5, true});
    t.addRow({"editor", "Closed", "", "acbc", std::nullopt, 10, 0.99, false});
    t.addRow(
        {"Editor 2", "Reopened", "bob", "abxbc", DbfDate{2010, 1, 15}, -7, 100.0, std::nullopt});
    t.addRow({"Edi", "OPEN", "it's", "Printing fails", DbfDate{2009, 12, 1}, std::nullopt,
              std::nullopt, true});
    t.addRow({"E", "New", "ADMIN", "", DbfDate{1999, 12, 31}, 0, 5.0, false});
    t.addRow({"Viewer", "Open", "", "crash in viewer", std::nullopt, 10, 12.5, std::nullopt});
    return t;
}

using quorvel::test::failureOf;

// Record numbers that pass the filter, compiled on record 1.
inline std::vector<int> passingRecords(FakeTable& table, const std::string& filter,
                                       unsigned options = 0) {
    TDbfExprParser parser(table);
    // A record is selected before Prepare. The loop then moves the table under the same prepared
    // filter, so the filter is parsed once for the whole run.
    table.setCurrent(0);
    parser.Prepare(filter, options);
    std::vector<int> passing;
    for (int i = 0; i < table.recordCount(); ++i) {
        table.setCurrent(i);
        if (parser.EvaluateAsBoolean())
            passing.push_back(i + 1);
    }
    return passing;
}

// The prefix keeps values of different kinds apart when their digits agree: integer 3 gives "I:3",
// string 3 gives "S:3". A DateTime is shown by its number, not as a calendar date.
inline std::string describe(const ExprValue& v) {
    switch (v.kind()) {
        case ValueKind::Null:
            return "Null";
        case ValueKind::Empty:
            return "Empty";
        case ValueKind::Boolean:
            return v.boolValue() ? "B:True" : "B:False";
        case ValueKind::Integer:
            return "I:" + std::to_string(v.intValue());
        case ValueKind::Float:
            return "F:" + formatShortest(v.floatValue());
        case ValueKind::String:
            return "S:" + std::string(v.stringValue());
        case ValueKind::DateTime:
            return "D:" + formatShortest(v.floatValue());
    }
    return "?";
}

// The value of an expression on one record (counted from 1), or the failure
// that computing it raised.
inline std::string valueOf(FakeTable& table, const std::string& expression, int record = 1) {
    TDbfExprParser parser(table);
    table.setCurrent(record - 1);
    std::string result;
    const std::string dateFormat = table.shortDateFormat();  // the evaluator borrows it
    const std::string failure = failureOf([&] {
        // Wrapping in IS NULL makes a condition out of an expression of whatever type: 1 + 2 is
        // parsed as (1 + 2) IS NULL. The parentheses keep the expression whole, as the left
        // operand of the root.
        parser.Prepare("(" + expression + ") IS NULL", 0);
        ExprEvaluator evaluator(table.recordBytes(), table.trimCType(), 0, dateFormat);
        // Evaluates that left operand instead of the root, which would give the answer of the null
        // test. If anything here throws, result stays empty and the failure text is returned in
        // its place.
        result = describe(evaluator.evaluate(*parser.Root()->left));
    });
    return failure.empty() ? result : failure;
}

}  // namespace quorvel::engine::testing
