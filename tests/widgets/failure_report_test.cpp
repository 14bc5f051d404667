#include "widgets/failure_report.h"

#include "engine/errors.h"
#include "tests/support/recording_desktop_services.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using quorvel::widgets::failureText;
using quorvel::widgets::reportFailure;

TEST(FailureReport, ShowsClassNameColonAndMessage) {
    struct Case {
        std::function<void()> raise;
        QString expected;
    };
    const Case cases[] = {
        {[] { throw quorvel::Exception("Cannot create  /opt/q/backup"); },
         "Exception: Cannot create  /opt/q/backup"},
        {[] { throw quorvel::EDatabaseError("maindb: Field 'FOO' not found"); },
         "EDatabaseError: maindb: Field 'FOO' not found"},
        {[] { throw quorvel::EConvertError("'x' is not a valid integer value"); },
         "EConvertError: 'x' is not a valid integer value"},
        {[] { throw std::runtime_error("disk full"); }, "Exception: disk full"},
        {[] { throw std::bad_alloc(); }, "Exception: std::bad_alloc"},
    };
    for (const Case& c : cases) {
        QString shown;
        try {
            c.raise();
        } catch (const std::exception& failure) {
            shown = failureText(failure);
        }
        EXPECT_EQ(shown, c.expected);
    }
}

TEST(FailureReport, UsesOneErrorBoxAndNothingElse) {
    quorvel::widgets::RecordingDesktopServices services;
    reportFailure(services, nullptr, quorvel::EDatabaseError("subdb: Not in edit mode"));
    ASSERT_EQ(services.calls().size(), 1);
    const quorvel::widgets::DesktopCall& call = services.calls().front();
    EXPECT_EQ(call.name, "showError");
    EXPECT_EQ(call.arguments, QStringList({"Error", "EDatabaseError: subdb: Not in edit mode"}))
        << call.arguments.join(" | ").toStdString();
}
