/*
 * Drives the status table model over a real table file, now through the model and now through the
 * table, and checks that the two agree on rows, current record and edit state. Every test starts
 * from four records with the second one deleted, so three rows are visible and row numbers drift
 * from record numbers. An edit lives in the table's record buffer until it is posted or cancelled,
 * and an item model tester watches the model during all of this.
 */
#include "settings/status_table_model.h"

#include "tests/settings/status_tables_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace quorvel;
using settings::StatusTableModel;
using settings::testing::Status;

class StatusTableModelTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void showsEveryVisibleRecordAndFieldByName();
    void cellEditGoesThroughTheCursorAndIsWrittenWhenTheRowIsLeft();
    void unchangedTextStartsNoEdit();
    void addedRecordHasItsOwnRowUntilPostedOrCancelled();
    void deleteAndCancelFollowTheTable();
    void refusedConversionIsReportedAndNothingChanges();
    void closedTableShowsNothing();

  private:
    QString texts(int row) const;

    // Declared in order of dependence: the path lies in the folder, the model works on the table
    // and the tester on the model.
    std::unique_ptr<QTemporaryDir> folder_;
    QString path_;
    std::unique_ptr<engine::TDbfNtxTable> table_;
    std::unique_ptr<StatusTableModel> model_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
    QStringList failures_;
};

void StatusTableModelTest::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    path_ = folder_->path() + "/status.dbf";
    settings::testing::writeStatusTable(
        path_, {{"New", "clAqua"}, {"Gone", ""}, {"Open", "$0096F0FF"}, {"Closed", "clSilver"}});
    {
        // One deleted record that the grid must not show.
        engine::TDbfNtxTable table("deleter");
        browser::configureIssueTable(table, browser::testing::kFixtureDateFormat);
        table.SetDBFFileName(QFile::encodeName(path_).toStdString());
        table.Open();
        // First stands on record 1 and Next on record 2, Gone. Deleting only marks the record, so
        // Open and Closed keep the numbers 3 and 4.
        table.First();
        table.Next();
        table.Delete();
        table.Close();
    }
    table_ = std::make_unique<engine::TDbfNtxTable>("statusdb");
    browser::configureIssueTable(*table_, browser::testing::kFixtureDateFormat);
    table_->SetDBFFileName(QFile::encodeName(path_).toStdString());
    // Model and tester are attached while the table is still closed, so the opening at the end
    // reaches them as a live change.
    model_ = std::make_unique<StatusTableModel>(*table_);
    tester_ = std::make_unique<QAbstractItemModelTester>(
        model_.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // One test object serves all test functions, so messages would otherwise carry over from the
    // test before.
    failures_.clear();
    model_->setFailureHandler(
        [this](const std::exception& failure) { failures_.append(failure.what()); });
    table_->Open();
    table_->First();
}

void StatusTableModelTest::cleanup() {
    // Users go before what they use: the tester watches the model, the model works on the table,
    // and the table's file lies in the folder.
    tester_.reset();
    model_.reset();
    table_.reset();
    folder_.reset();
}

// Joins the cell texts of a row with bars, as in New|clAqua. An empty last cell leaves the bar at
// the end.
QString StatusTableModelTest::texts(int row) const {
    QStringList cells;
    for (int column = 0; column < model_->columnCount(); ++column) {
        cells.append(model_->index(row, column).data().toString());
    }
    return cells.join(u'|');
}

void StatusTableModelTest::showsEveryVisibleRecordAndFieldByName() {
    QCOMPARE(model_->rowCount(), 3);
    QCOMPARE(model_->columnCount(), 2);
    QCOMPARE(model_->headerData(0, Qt::Horizontal).toString(), QString("NAME"));
    QCOMPARE(model_->headerData(1, Qt::Horizontal).toString(), QString("COLOR"));
    QCOMPARE(texts(0), QString("New|clAqua"));
    QCOMPARE(texts(1), QString("Open|$0096F0FF"));
    QCOMPARE(texts(2), QString("Closed|clSilver"));
    // Row 1 is record 3, because the deleted record 2 has no row.
    QCOMPARE(model_->recordAt(1), std::optional<std::uint32_t>(3));
    QCOMPARE(model_->currentRow(), 0);
    QVERIFY(model_->flags(model_->index(0, 0)).testFlag(Qt::ItemIsEditable));
}

void StatusTableModelTest::cellEditGoesThroughTheCursorAndIsWrittenWhenTheRowIsLeft() {
    QSignalSpy moved(model_.get(), &StatusTableModel::currentRowChanged);
    // The cursor stands on row 0, so this edit first has to move it to row 1, which the spy sees,
    // and then puts the table into edit state.
    QVERIFY(model_->setData(model_->index(1, 0), "Opened"));
    QCOMPARE(table_->State(), engine::TDataSetState::dsEdit);
    QCOMPARE(table_->RecNo(), 3);
    QCOMPARE(moved.last().first().toInt(), 1);
    // The edited row shows the record buffer; the file still has the old text.
    QCOMPARE(texts(1), QString("Opened|$0096F0FF"));
    // Reads the stored record past the buffer, which shows that nothing has been written yet.
    std::string bytes;
    QVERIFY(table_->ReadRecordBytes(3, bytes));
    QCOMPARE(table_->FieldTextOf(bytes, 0), std::string("Open"));

    // Leaving the edited row posts it, so the table is back in browse state without a call to
    // Post.
    model_->moveToRow(2);
    QCOMPARE(table_->State(), engine::TDataSetState::dsBrowse);
    QCOMPARE(model_->currentRow(), 2);
    QCOMPARE(texts(1), QString("Opened|$0096F0FF"));
    QCOMPARE(model_->rowCount(), 3);
    // Closed first, because the reader below opens the same file with a table of its own.
    table_->Close();
    QCOMPARE(
        settings::testing::readStatusTable(path_),
        (std::vector<Status>{{"New", "clAqua"}, {"Opened", "$0096F0FF"}, {"Closed", "clSilver"}}));
}

void StatusTableModelTest::unchangedTextStartsNoEdit() {
    // Setting the text a cell already has returns false and does not even move the cursor, which
    // stays on row 0.
    QVERIFY(!model_->setData(model_->index(2, 1), "clSilver"));
    QCOMPARE(table_->State(), engine::TDataSetState::dsBrowse);
    QCOMPARE(model_->currentRow(), 0);
}

void StatusTableModelTest::addedRecordHasItsOwnRowUntilPostedOrCancelled() {
    // The new record exists only in the buffer, yet it gets row 3, after the three visible ones.
    table_->Append();
    QCOMPARE(model_->rowCount(), 4);
    QVERIFY(model_->hasNewRow());
    QCOMPARE(model_->currentRow(), 3);
    QCOMPARE(model_->headerData(3, Qt::Vertical).toString(),
             QString(StatusTableModel::kNewRowMarker));
    QVERIFY(model_->setData(model_->index(3, 0), "Reopened"));
    QCOMPARE(texts(3), QString("Reopened|"));
    // Cancelling takes the extra row away again, along with the text typed into it.
    table_->Cancel();
    QCOMPARE(model_->rowCount(), 3);
    QVERIFY(!model_->hasNewRow());

    table_->Append();
    QVERIFY(model_->setData(model_->index(3, 0), "Reopened"));
    QVERIFY(model_->setData(model_->index(3, 1), "clRed"));
    table_->Post();
    QCOMPARE(model_->rowCount(), 4);
    QVERIFY(!model_->hasNewRow());
    // The file held four records counting the deleted one, so the new one is record 5 although it
    // is shown in row 3.
    QCOMPARE(model_->recordAt(3), std::optional<std::uint32_t>(5));
    QCOMPARE(model_->currentRow(), 3);
    QCOMPARE(texts(3), QString("Reopened|clRed"));
    QCOMPARE(model_->headerData(3, Qt::Vertical).toString(),
             QString(StatusTableModel::kCurrentRowMarker));
}

void StatusTableModelTest::deleteAndCancelFollowTheTable() {
    QVERIFY(model_->setData(model_->index(0, 1), "clRed"));
    table_->Cancel();
    QCOMPARE(texts(0), QString("New|clAqua"));

    model_->moveToRow(1);
    // Deletes Open in row 1. Closed moves up from row 2 and becomes the current record, so the
    // current row number stays 1.
    table_->Delete();
    QCOMPARE(model_->rowCount(), 2);
    QCOMPARE(texts(0), QString("New|clAqua"));
    QCOMPARE(texts(1), QString("Closed|clSilver"));
    QCOMPARE(model_->currentRow(), 1);

    // Reading the table again must not bring back either of the two deleted records.
    table_->Refresh();
    QCOMPARE(model_->rowCount(), 2);
}

void StatusTableModelTest::refusedConversionIsReportedAndNothingChanges() {
    // A table made elsewhere may carry further fields of other kinds.
    const QString other = folder_->path() + "/other.dbf";
    {
        engine::TDbfNtxTable creator("creator");
        creator.SetDBFFileName(QFile::encodeName(other).toStdString());
        creator.DBFFieldDefs().Add("NAME", 'C', 20);
        creator.DBFFieldDefs().Add("RANK", 'N', 3);
        creator.CreateTable();
    }
    engine::TDbfNtxTable table("statusdb");
    browser::configureIssueTable(table, browser::testing::kFixtureDateFormat);
    table.SetDBFFileName(QFile::encodeName(other).toStdString());
    // The fixture's table has no numeric field, so this test needs a model and a failure handler
    // of its own.
    StatusTableModel model(table);
    QStringList failures;
    model.setFailureHandler(
        [&](const std::exception& failure) { failures.append(failure.what()); });
    table.Open();
    table.Append();
    // RANK is numeric and cannot take this text. The failure goes to the handler instead of
    // leaving setData as an exception, and the cell stays empty.
    QVERIFY(!model.setData(model.index(0, 1), "many"));
    QCOMPARE(failures.size(), 1);
    QVERIFY(!failures.first().isEmpty());
    QCOMPARE(model.index(0, 1).data().toString(), QString());
    table.Close();
}

void StatusTableModelTest::closedTableShowsNothing() {
    table_->Close();
    QCOMPARE(model_->rowCount(), 0);
    QCOMPARE(model_->columnCount(), 0);
    // Without an open table there is no current row, which is given as -1.
    QCOMPARE(model_->currentRow(), -1);
    table_->Open();
    QCOMPARE(model_->rowCount(), 3);
}

QTEST_MAIN(StatusTableModelTest)
#include "status_table_model_qtest.moc"
