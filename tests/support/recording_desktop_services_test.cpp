#include "tests/support/recording_desktop_services.h"

#include <gtest/gtest.h>

namespace quorvel::widgets {
namespace {

TEST(RecordingDesktopServices, RecordsEveryOutwardCallInOrder) {
    RecordingDesktopServices desktop;
    // Called through the base class, the way code that knows only DesktopServices would reach the
    // overrides.
    DesktopServices& services = desktop;
    services.openUrl("http://example.org/a b");
    services.openFile("/prog/attachments/Plan.pdf");
    services.startProgram("gedit", {"/prog/priority.dat"});
    services.showInformation(nullptr, "Quorvel", "Done");
    services.showError(nullptr, "Quorvel", "Exception: Unable to write to /x");

    const QList<DesktopCall> expected{
        {"openUrl", {"http://example.org/a b"}},
        {"openFile", {"/prog/attachments/Plan.pdf"}},
        {"startProgram", {"gedit", "/prog/priority.dat"}},
        {"showInformation", {"Quorvel", "Done"}},
        {"showError", {"Quorvel", "Exception: Unable to write to /x"}},
    };
    EXPECT_EQ(desktop.calls(), expected);
    EXPECT_EQ(desktop.callsNamed("openFile").size(), 1);
    desktop.clearCalls();
    EXPECT_TRUE(desktop.calls().isEmpty());
}

TEST(RecordingDesktopServices, DialogsAnswerFromTheirQueuesThenAsCancelled) {
    RecordingDesktopServices desktop;
    desktop.queueConfirmation(true);
    desktop.queueOpenFileName("/data/maindb.dbf");
    desktop.queueSaveFileName("/tmp/out.html");
    desktop.queueColour(QColor(255, 128, 0));

    EXPECT_TRUE(desktop.confirm(nullptr, "Confirm", "Are you sure?"));
    // The one queued answer was used up by the call above, so the same question now gets No.
    EXPECT_FALSE(desktop.confirm(nullptr, "Confirm", "Are you sure?"));
    EXPECT_EQ(desktop.openFileName(nullptr, "Open", "/data", "maindb.dbf"), "/data/maindb.dbf");
    EXPECT_EQ(desktop.openFileName(nullptr, "Open", "/data", "maindb.dbf"), "");
    EXPECT_EQ(desktop.saveFileName(nullptr, "Save", "/tmp", "*.html"), "/tmp/out.html");
    EXPECT_EQ(desktop.pickColour(nullptr, QColor(0, 0, 255)), QColor(255, 128, 0));
    // The colour queue is empty by now, and an invalid colour means that nothing was picked.
    EXPECT_FALSE(desktop.pickColour(nullptr, QColor()).isValid());

    // Two confirmations, two open dialogs, one save dialog and two colour dialogs make 7, so
    // indexes 2 and 5 are the first open dialog and the first colour dialog.
    EXPECT_EQ(desktop.calls().size(), 7);
    EXPECT_EQ(desktop.calls()[2], (DesktopCall{"openFileName", {"Open", "/data", "maindb.dbf"}}));
    // The record holds the initial blue passed in, not the orange that was returned.
    EXPECT_EQ(desktop.calls()[5], (DesktopCall{"pickColour", {"#0000ff"}}));
}

TEST(RecordingDesktopServices, AnOpenDialogRecordsThatItLetsNewNamesThroughOnlyWhenItDoes) {
    using Names = DesktopServices::OpenedName;
    struct Case {
        Names names;
        QStringList recorded;
    };
    const Case cases[] = {
        {Names::Existing, {"Open", "/data", "maindb.dbf"}},
        {Names::ExistingOrNew, {"Open", "/data", "maindb.dbf", "ExistingOrNew"}},
    };
    for (const Case& c : cases) {
        RecordingDesktopServices desktop;
        desktop.queueOpenFileName("/data/Maindb.dbf");
        EXPECT_EQ(desktop.openFileName(nullptr, "Open", "/data", "maindb.dbf", c.names),
                  "/data/Maindb.dbf");
        EXPECT_EQ(desktop.calls(), (QList<DesktopCall>{{"openFileName", c.recorded}}));
    }
}

TEST(RecordingDesktopServices, AQuestionRecordsItsDetailAndDefaultOnlyWhenItHasThem) {
    using Default = DesktopServices::DefaultAnswer;
    struct Case {
        QString detail;
        Default answer;
        QStringList recorded;
    };
    const Case cases[] = {
        {"", Default::Yes, {"Confirm", "Are you sure?"}},
        {"", Default::No, {"Confirm", "Are you sure?", "", "No"}},
        {"m1 Crash", Default::Yes, {"Confirm", "Are you sure?", "m1 Crash", "Yes"}},
        {"m1 Crash", Default::No, {"Confirm", "Are you sure?", "m1 Crash", "No"}},
    };
    for (const Case& c : cases) {
        RecordingDesktopServices desktop;
        desktop.queueConfirmation(true);
        EXPECT_TRUE(desktop.confirm(nullptr, "Confirm", "Are you sure?", c.detail, c.answer));
        EXPECT_EQ(desktop.calls(), (QList<DesktopCall>{{"confirm", c.recorded}}));
    }
}

TEST(RecordingDesktopServices, TheClockAndTheUserAreWhatTheTestSets) {
    RecordingDesktopServices desktop;
    EXPECT_EQ(desktop.now(), QDateTime(QDate(2024, 1, 15), QTime(10, 30)));
    const QDateTime moment(QDate(2025, 2, 28), QTime(23, 59, 59));
    desktop.setNow(moment);
    desktop.setLogOnName("jdoe");
    desktop.setAdministrator(true);
    desktop.setLaunchSucceeds(false);
    EXPECT_EQ(desktop.now(), moment);
    EXPECT_EQ(desktop.logOnName(), "jdoe");
    EXPECT_TRUE(desktop.isAdministrator());
    // A failed launch is still recorded, and it is the one call counted below.
    EXPECT_FALSE(desktop.openUrl("https://x"));
    EXPECT_EQ(desktop.calls().size(), 1) << "queries are not recorded";
}

}  // namespace
}  // namespace quorvel::widgets
