// What the Delete question names under "Are you sure?": the issue's
// identifier and subject, and for a main issue how many sub-issues stay
// behind, counted whatever the sub grid's filter, which the count leaves as
// it was; the sentences as the main window's message lines translate them.

#include "browser/table_filter.h"
#include "editors/delete_question.h"
#include "editors/issue_delete.h"
#include "editors/issue_editor_context.h"
#include "editors/sub_issue_count.h"
#include "engine/table/dbf_table.h"
#include "store/issue_schema.h"
#include "store/text_codec.h"
#include "tests/support/editor_harness.h"

#include <QTest>

#include <memory>
#include <optional>

using namespace quorvel;
using quorvel::editors::DeleteQuestionTexts;
namespace st = store::sub_table;

class DeleteQuestionTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void countsEverySubIssueOfTheIssueWhateverTheFilter_data();
    void countsEverySubIssueOfTheIssueWhateverTheFilter();
    void namesTheIssueAndWhatBecomesOfItsSubIssues_data();
    void namesTheIssueAndWhatBecomesOfItsSubIssues();
    void missingTranslatedLinesStayUntranslated();

  private:
    std::unique_ptr<editors::testing::EditorHarness> h_;
};

void DeleteQuestionTest::init() {
    using browser::testing::mainIssue;
    using browser::testing::subIssue;
    h_ = std::make_unique<editors::testing::EditorHarness>();
    // m1 has three sub-issues and a fourth that was deleted; s22 belongs to m2.
    h_->openDatabase({mainIssue("m1", "Editor", "Open", "Crash on save"),
                      mainIssue("m2", "Editor", "Open", "One left behind")},
                     {subIssue("m1", "s11"), subIssue("m2", "s22"), subIssue("m1", "s12"),
                      subIssue("m1", "gone"), subIssue("m1", "s13")});
    h_->subdb.SetRecNo(4);
    h_->subdb.Delete();
}

void DeleteQuestionTest::cleanup() {
    h_.reset();
}

void DeleteQuestionTest::countsEverySubIssueOfTheIssueWhateverTheFilter_data() {
    QTest::addColumn<QString>("filter");  // empty: off
    QTest::addColumn<QString>("issue");
    QTest::addColumn<int>("count");
    QTest::newRow("off") << ""
                         << "m1" << 3;
    QTest::newRow("narrowed to the issue") << "ISSUEID='m1'"
                                           << "m1" << 3;
    QTest::newRow("start-up's") << "ISSUEID='START'"
                                << "m1" << 3;
    QTest::newRow("narrowed to another issue") << "ISSUEID='m2'"
                                               << "m1" << 3;
    QTest::newRow("one sub-issue") << "ISSUEID='m1'"
                                   << "m2" << 1;
    QTest::newRow("none") << ""
                          << "m3" << 0;
}

void DeleteQuestionTest::countsEverySubIssueOfTheIssueWhateverTheFilter() {
    QFETCH(QString, filter);
    QFETCH(QString, issue);
    QFETCH(int, count);
    engine::TDbfNtxTable& subdb = h_->subdb;
    if (!filter.isEmpty()) {
        browser::applyFilter(subdb, h_->codec, filter);
    }
    subdb.Last();
    const std::int64_t current = subdb.RecNo();
    QCOMPARE(editors::countSubIssues(subdb, h_->codec, issue.toStdString()),
             std::optional<std::uint32_t>(count));
    QCOMPARE(subdb.Filtered(), !filter.isEmpty());
    QCOMPARE(QString::fromStdString(subdb.Filter()), filter);
    QCOMPARE(subdb.RecNo(), current);
    QVERIFY(!subdb.ControlsDisabled());

    subdb.Close();
    QCOMPARE(editors::countSubIssues(subdb, h_->codec, issue.toStdString()), std::nullopt);
}

void DeleteQuestionTest::namesTheIssueAndWhatBecomesOfItsSubIssues_data() {
    QTest::addColumn<bool>("mainSide");
    QTest::addColumn<int>("record");
    QTest::addColumn<bool>("subTableOpen");
    QTest::addColumn<QString>("detail");
    QTest::newRow("main issue with three")
        << true << 1 << true
        << "m1 Crash on save\nIts 3 sub-issues are not deleted and stay in the sub-issue table.";
    QTest::newRow("main issue with one")
        << true << 2 << true
        << "m2 One left behind\nIts sub-issue is not deleted and stays in the sub-issue table.";
    QTest::newRow("no sub-issue table") << true << 1 << false << "m1 Crash on save";
    QTest::newRow("sub-issue") << false << 3 << true << "s12 Sub subject s12\nSub-issue of m1.";
}

void DeleteQuestionTest::namesTheIssueAndWhatBecomesOfItsSubIssues() {
    QFETCH(bool, mainSide);
    QFETCH(int, record);
    QFETCH(bool, subTableOpen);
    QFETCH(QString, detail);
    editors::IssueEditorContext context;
    context.maindb = &h_->maindb;
    context.subdb = &h_->subdb;
    context.codec = &h_->codec;
    engine::TDbfNtxTable& table = mainSide ? h_->maindb : h_->subdb;
    table.SetRecNo(record);
    if (!subTableOpen) {
        h_->subdb.Close();
    }
    QCOMPARE(mainSide ? editors::mainIssueDeleteDetail(context)
                      : editors::subIssueDeleteDetail(h_->subdb, context),
             detail);
}

void DeleteQuestionTest::missingTranslatedLinesStayUntranslated() {
    const DeleteQuestionTexts english;
    const DeleteQuestionTexts german = DeleteQuestionTexts::fromLines(
        {"Er hat keine Untervorgänge.", QString(), "Seine %1 Untervorgänge bleiben."});
    QCOMPARE(german.lines(), (QStringList{"Er hat keine Untervorgänge.", english.oneSubIssue,
                                          "Seine %1 Untervorgänge bleiben.", english.subIssueOf}));
    QCOMPARE(editors::mainIssueDetail("m7", "Crash", 0, german),
             "m7 Crash\nEr hat keine Untervorgänge.");
    QCOMPARE(editors::mainIssueDetail("m7", "Crash", 2, german),
             "m7 Crash\nSeine 2 Untervorgänge bleiben.");
    QCOMPARE(editors::mainIssueDetail("m7", "Crash", 1, german),
             "m7 Crash\n" + english.oneSubIssue);
}

QTEST_MAIN(DeleteQuestionTest)
#include "delete_question_qtest.moc"
