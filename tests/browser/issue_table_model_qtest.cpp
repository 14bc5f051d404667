#include "browser/distinct_field_texts.h"
#include "browser/grid_cursor_link.h"
#include "browser/grid_row_window.h"
#include "browser/issue_table_model.h"
#include "browser/issue_table_settings.h"
#include "browser/table_filter.h"
#include "issue_tables_fixture.h"
#include "store/text_codec.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

using namespace quorvel;
using namespace quorvel::browser;
namespace mt = store::main_table;

namespace {

// A column layout that leaves every title and cell as the model has it.
class PlainLook : public ColumnLook {
  public:
    QVariant titleData(int, int) const override { return {}; }
    QVariant cellData(int, int) const override { return {}; }
};

}  // namespace

class IssueTableModelTest : public QObject {
    Q_OBJECT

  private:
    // One folder serves the whole run. The slots share the path in it, and openTable() writes the
    // file anew for the slot that calls it.
    QTemporaryDir root_;
    QString path_;
    std::unique_ptr<engine::TDbfNtxTable> table_;
    store::TextCodec codec_;

    // The file is written by a separate table object that is closed again before table_ opens it,
    // so a test starts from what is on disk. Settings and file name have to be in place before
    // Open().
    void openTable(const std::vector<testing::Record>& records) {
        testing::writeMainTable(path_, records);
        table_ = std::make_unique<engine::TDbfNtxTable>("maindb");
        configureIssueTable(*table_, testing::kFixtureDateFormat);
        table_->SetDBFFileName(QFile::encodeName(path_).toStdString());
        table_->Open();
    }

    // Record i gets the id "m" + i and a product that tells whether i is odd. Unfiltered, row r
    // therefore holds m(r+1); with count 6, the filter on 'Odd' leaves m1, m3 and m5.
    std::vector<testing::Record> numberedIssues(int count) {
        std::vector<testing::Record> records;
        for (int i = 1; i <= count; ++i) {
            // Appended rather than "m" + text: GCC 12 warns falsely (-Wrestrict)
            // about the prepending form once it is inlined here.
            std::string id = "m";
            id += std::to_string(i);
            records.push_back(testing::mainIssue(id, i % 2 ? "Odd" : "Even"));
        }
        return records;
    }

    QString idAt(const IssueTableModel& model, int row) {
        return model.index(row, mt::ISSUEID).data().toString();
    }

  private slots:
    void init() {
        QVERIFY(root_.isValid());
        path_ = root_.path() + "/Maindb.dbf";
    }

    // QtTest calls this after each slot, also after one that failed, so no table object from an
    // earlier slot is left when the file is written again.
    void cleanup() { table_.reset(); }

    void rowsAreTheVisibleRecordsAndColumnsTheFields() {
        openTable({testing::mainIssue("m1", "Editor", "Open", "", "", "15/01/2024"),
                   testing::mainIssue("m2", "Viewer", "Closed"),
                   testing::mainIssue("m3", "Editor")});
        // The cursor ends on the second record, so Delete() hides m2 before the model is built.
        table_->First();
        table_->Next();
        table_->Delete();
        IssueTableModel model(*table_, codec_, {mt::STATUS, mt::REMINDERON});
        // The tester listens to the model's signals and checks the rules of the item model
        // interface at each change. In QtTest mode a broken rule fails the running slot, so it
        // guards row insertions and removals that the comparisons below don't look at.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 25);
        QCOMPARE(model.headerData(mt::PRODUCT, Qt::Horizontal).toString(), QString("PRODUCT"));
        QCOMPARE(model.headerData(mt::REMINDERON, Qt::Horizontal).toString(),
                 QString("REMINDERON"));
        QCOMPARE(idAt(model, 0), QString("m1"));
        QCOMPARE(idAt(model, 1), QString("m3"));
        QCOMPARE(model.index(0, 0).data(IssueTableModel::StatusTextRole).toString(),
                 QString("Open"));
        QCOMPARE(model.index(0, 3).data(IssueTableModel::ReminderDateRole).toDate(),
                 QDate(2024, 1, 15));
        // m3 was written without a reminder, and a blank date field has to come back as an invalid
        // date.
        QVERIFY(!model.index(1, 3).data(IssueTableModel::ReminderDateRole).toDate().isValid());
        // Deleting hides a record without renumbering those behind it: row 1 is still record 3.
        // Rows and record numbers must not be mixed up.
        QCOMPARE(model.index(1, 0).data(IssueTableModel::RecordNumberRole).toUInt(), 3u);
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    }

    void writesChangeOnlyTheRowsOfTheWrittenRecords() {
        openTable(numberedIssues(6));
        IssueTableModel model(*table_, codec_, {mt::STATUS, mt::REMINDERON});
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        applyFilter(*table_, codec_, "PRODUCT='Odd'");
        QCOMPARE(model.rowCount(), 3);

        // Counted only from here on, so that whatever the filter above set off is left out and the
        // final zero speaks for the four writes alone.
        int resets = 0;
        connect(&model, &QAbstractItemModel::modelReset, this, [&] { ++resets; });
        // An edit that takes a record out of the filter removes its row.
        table_->SetRecNo(3);
        table_->Edit();
        table_->SetEditText(mt::PRODUCT, "Even");
        table_->Post();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(idAt(model, 0), QString("m1"));
        QCOMPARE(idAt(model, 1), QString("m5"));
        // A new record that passes the filter gets a row of its own, in file order.
        table_->Append();
        table_->SetEditText(mt::ISSUEID, "m7");
        table_->SetEditText(mt::PRODUCT, "Odd");
        table_->Post();
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(idAt(model, 2), QString("m7"));
        // An edit that keeps the record visible refreshes its texts.
        table_->SetRecNo(1);
        table_->Edit();
        table_->SetEditText(mt::SUBJECT, "Changed");
        table_->Post();
        QCOMPARE(model.index(0, mt::SUBJECT).data().toString(), QString("Changed"));
        // A deleted record leaves.
        table_->SetRecNo(5);
        table_->Delete();
        // The rows were m1, m5 and m7; without record 5, m7 moves up to row 1.
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(idAt(model, 1), QString("m7"));
        // A reset would make attached views drop their current cell and selection, so each write
        // must reach them as a change of single rows.
        QCOMPARE(resets, 0);
    }

    void heldBackNotificationsRebuildOnceWhenResumed() {
        openTable(numberedIssues(4));
        IssueTableModel model(*table_, codec_, {});
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        int resets = 0;
        connect(&model, &QAbstractItemModel::modelReset, this, [&] { ++resets; });
        {
            // Holds the table's notifications back until the end of the block. Three calls that
            // each affect what is shown then cost one rebuild.
            ControlsDisabled quiet(*table_);
            table_->SetFilter("PRODUCT='Even'");
            table_->SetFiltered(true);
            table_->First();
            // The filter is already on, but the model keeps its four old rows until it is told, so
            // views never see rows change without a signal.
            QCOMPARE(model.rowCount(), 4);
        }
        QCOMPARE(resets, 1);
        QCOMPARE(model.rowCount(), 2);
        table_->Close();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 0);
    }

    // Closing with the views held back (a refresh right before the closing)
    // reads no rows again, and leaves the grid empty all the same.
    void aTableClosedWhileHeldBackEmptiesTheRowsWithoutReadingThem() {
        openTable(numberedIssues(4));
        IssueTableModel model(*table_, codec_, {});
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        int resets = 0;
        connect(&model, &QAbstractItemModel::modelReset, this, [&] { ++resets; });
        {
            ControlsDisabled quiet(*table_);
            table_->Refresh();
            table_->Close();
            // The table is closed by now, yet the model still reports the rows it had, since no
            // notification has reached it.
            QCOMPARE(model.rowCount(), 4);
            // Ends the hold ahead of the block. The destructor that follows must not notify a
            // second time, which the single reset below confirms.
            quiet.resume();
        }
        QCOMPARE(resets, 1);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 0);
    }

    void aHeldBackWalkKeepsTheRowsAndMovesTheGridToWhereItEnded() {
        openTable(numberedIssues(6));
        IssueTableModel model(*table_, codec_, {});
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTableView view;
        GridCursorLink link(view, model, {});
        // Reading a cell makes sure there are decoded rows before the walk, for the
        // cachedRowCount() check after it.
        QCOMPARE(idAt(model, 2), QString("m3"));
        int resets = 0;
        connect(&model, &QAbstractItemModel::modelReset, this, [&] { ++resets; });
        {
            ControlsDisabled quiet(*table_);
            // The walk runs past the last record and leaves the cursor there, on row 5. The
            // visible records are the same as before, so the grid has to move without any reset.
            for (table_->First(); !table_->Eof(); table_->Next()) {
            }
        }
        QCOMPARE(resets, 0);
        QVERIFY(model.cachedRowCount() > 0);  // the decoded rows were kept too
        QCOMPARE(view.currentIndex().row(), 5);
        QCOMPARE(model.headerData(5, Qt::Vertical).toString(),
                 QString(IssueTableModel::kCurrentRowMarker));
        table_->First();
        QCOMPARE(resets, 0);
        QCOMPARE(view.currentIndex().row(), 0);

        // A write the grid did not hear of, a Refresh and a record another
        // program appended all make the rows be read again.
        const std::vector<std::function<void()>> changes = {
            [&] {
                table_->SetRecNo(2);
                table_->Edit();
                table_->SetEditText(mt::SUBJECT, "Changed");
                table_->Post();
            },
            [&] { table_->Refresh(); },
            [&] {
                // A one-record table with the same layout supplies correctly encoded bytes for the
                // record that is appended by hand below.
                testing::writeMainTable(root_.path() + "/Other.dbf",
                                        {testing::mainIssue("m7", "Odd")});
                QFile other(root_.path() + "/Other.dbf");
                QVERIFY(other.open(QIODevice::ReadOnly));
                const QByteArray otherBytes = other.readAll();
                QFile own(path_);
                QVERIFY(own.open(QIODevice::ReadWrite));
                const qint64 recordLength = store::main_table::kRecordLength;
                // The new record goes over our end-of-file marker.
                QVERIFY(own.seek(own.size() - 1));
                // The source ends with its single record and a one-byte marker, so starting at
                // size - 1 - recordLength takes recordLength + 1 bytes: the record and a new
                // marker. Our file grows by exactly one record, and its header is not touched.
                QCOMPARE(own.write(otherBytes.mid(otherBytes.size() - 1 - recordLength,
                                                  recordLength + 1)),
                         recordLength + 1);
                // Closing flushes what QFile has buffered; without it the table might not find the
                // new record on disk yet.
                own.close();
                table_->Last();
            },
        };
        int expectedResets = 0;
        // Each change runs in a hold of its own and must cause exactly one reset. The changes add
        // up: the new subject and the seventh record are both checked after the loop.
        for (const auto& change : changes) {
            {
                ControlsDisabled quiet(*table_);
                change();
            }
            QCOMPARE(resets, ++expectedResets);
        }
        QCOMPARE(idAt(model, 1), QString("m2"));
        QCOMPARE(model.index(1, mt::SUBJECT).data().toString(), QString("Changed"));
        QCOMPARE(model.rowCount(), 7);
        QCOMPARE(idAt(model, 6), QString("m7"));
        QCOMPARE(view.currentIndex().row(), 6);
    }

    void rowsReadAgainAreHandedToTheGatherer() {
        openTable({testing::mainIssue("m1", "Editor", "Open"),
                   testing::mainIssue("m2", "Viewer", "Closed"),
                   testing::mainIssue("m3", "Editor", "closed"),
                   testing::mainIssue("m4", "Editor", "Done")});
        IssueTableModel model(*table_, codec_, {});
        // Collects the STATUS texts while the model reads its rows, which spares a second pass
        // over the table.
        DistinctFieldTexts gathered(mt::STATUS, codec_);
        model.setGatherer(&gathered);
        applyFilter(*table_, codec_, "PRODUCT='Editor'");
        QCOMPARE(model.rowCount(), 3);
        // m2 is filtered out, so its "Closed" is missing while the "closed" of m3 keeps its own
        // spelling. The texts come in file order.
        QCOMPARE(gathered.texts(), QStringList({"Open", "closed", "Done"}));
        // The generation ties the texts to one set of visible records. Equal numbers mean that
        // they belong to what the table shows now.
        QCOMPARE(gathered.completedGeneration(),
                 std::optional<std::uint64_t>(table_->VisibleSetGeneration()));
        // Once detached, the gatherer keeps its old texts while the table's generation moves on,
        // and the mismatch shows that they are out of date.
        model.setGatherer(nullptr);
        switchFilterOff(*table_);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(gathered.texts(), QStringList({"Open", "closed", "Done"}));
        QVERIFY(gathered.completedGeneration() != table_->VisibleSetGeneration());
    }

    void decodedRowsStayWithinTheWindowOverALargeTable() {
        // More than three times the capacity, so the jumps below can't be served without dropping
        // decoded rows.
        const int count = IssueTableModel::kCacheCapacity * 3 + 17;
        openTable(numberedIssues(count));
        IssueTableModel model(*table_, codec_, {});
        QCOMPARE(model.rowCount(), count);
        // Jumps to both ends, to the middle and a little back from it, and to the start again, so
        // the window has to move in both directions.
        const int rows[] = {0, 1, 250, count - 1, count / 2, count / 2 - 150, 5, count - 400};
        for (int row : rows) {
            QCOMPARE(idAt(model, row), QString("m%1").arg(row + 1));
            QVERIFY(model.cachedRowCount() <= IssueTableModel::kCacheCapacity);
        }
        // Walking down row by row reads ahead instead of row by row.
        for (int row = 0; row < 1500; ++row) {
            QCOMPARE(idAt(model, row), QString("m%1").arg(row + 1));
        }
        QVERIFY(model.cachedRowCount() <= IssueTableModel::kCacheCapacity);
    }

    void gridRowAndTableRecordFollowEachOther() {
        openTable(numberedIssues(5));
        IssueTableModel model(*table_, codec_, {});
        QTableView view;
        GridCursorLink link(view, model, {});
        // All five records are visible, so record 4 is row 3.
        table_->SetRecNo(4);
        QCOMPARE(view.currentIndex().row(), 3);
        // The row indicator marks the current record only.
        QCOMPARE(model.headerData(3, Qt::Vertical).toString(),
                 QString(IssueTableModel::kCurrentRowMarker));
        QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QString());
        // The other direction: choosing a cell in row 1 moves the table to record 2, and the
        // marker has to leave row 3.
        view.setCurrentIndex(view.model()->index(1, 2));
        QCOMPARE(table_->RecNo(), 2);
        QCOMPARE(model.headerData(1, Qt::Vertical).toString(),
                 QString(IssueTableModel::kCurrentRowMarker));
        QCOMPARE(model.headerData(3, Qt::Vertical).toString(), QString());
        // The current record, m2, does not pass this filter, so the table must settle on another
        // one. The check asks the table which record that is instead of naming a row.
        applyFilter(*table_, codec_, "PRODUCT='Odd'");
        // After the rows are re-read, the grid shows the table's current record.
        QCOMPARE(model.rowOfRecord(static_cast<std::uint32_t>(table_->RecNo())),
                 view.currentIndex().row());
        QVERIFY(view.selectionModel()->isRowSelected(view.currentIndex().row(), {}));
    }

    // A table larger than the grid's window of rows: the grid still follows
    // the table's record anywhere in it, and the table the grid's row.
    void gridRowAndTableRecordFollowEachOtherBeyondTheWindow() {
        openTable(numberedIssues(300));
        IssueTableModel model(*table_, codec_, {});
        QTableView view;
        // The view gets a size and is really shown because the number of rows on screen is part of
        // the checks below.
        view.resize(400, 300);
        // The last argument limits the grid to 50 rows at a time. The view's own model is then the
        // window and no longer the table model.
        GridCursorLink link(view, model, {}, nullptr, 50);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const RowWindowModel& window = link.rowWindow().model();
        QCOMPARE(view.model()->rowCount(), 50);
        // Translates the view's current row from window row to model row to record number. A row
        // of the view must not be passed to the table model directly.
        const auto shownRecord = [&] {
            return model.recordAt(window.sourceRow(view.currentIndex().row()));
        };

        table_->SetRecNo(250);
        QCOMPARE(shownRecord(), 250u);
        const int top = link.rowWindow().topRow();
        // Record 250 is row 249 of the table model, and topRow() counts in those rows too, so the
        // record has to lie on the visible part of the screen.
        QVERIFY(top <= 249 && 249 < top + link.rowWindow().rowsOnScreen());
        QCOMPARE(view.model()->headerData(view.currentIndex().row(), Qt::Vertical).toString(),
                 QString(IssueTableModel::kCurrentRowMarker));

        // Three rows up within the window must be three records up in the table: 250 - 3 = 247.
        view.setCurrentIndex(view.model()->index(view.currentIndex().row() - 3, 2));
        QCOMPARE(table_->RecNo(), 247);
        table_->First();
        QCOMPARE(shownRecord(), 1u);
        QCOMPARE(link.rowWindow().topRow(), 0);

        // A record appended at the end, out of the window, and a record the
        // filter takes away before the current one: the grid stays on the
        // table's record.
        table_->SetRecNo(120);
        table_->Append();
        table_->SetEditText(mt::ISSUEID, "m301");
        table_->SetEditText(mt::PRODUCT, "Odd");
        table_->Post();
        QCOMPARE(model.rowCount(), 301);
        QCOMPARE(shownRecord(), static_cast<std::uint32_t>(table_->RecNo()));
        table_->SetRecNo(120);
        table_->SetRecNo(100);
        table_->Delete();
        table_->SetRecNo(120);
        // With record 100 gone, record 120 moves from model row 119 to 118 but keeps its number.
        QCOMPARE(shownRecord(), 120u);
        QCOMPARE(view.currentIndex().siblingAtColumn(mt::ISSUEID).data().toString(),
                 QString("m120"));

        // New rows (a filter) start the window again, on the current record.
        table_->SetRecNo(247);
        applyFilter(*table_, codec_, "PRODUCT='Odd'");
        // Of the first 300 records 150 are odd, and m301 makes 151. The deleted record 100 was
        // even and changes nothing here.
        QCOMPARE(model.rowCount(), 151);  // with m301
        QCOMPARE(shownRecord(), 247u);
        // The scroll bar spans all 151 rows of the table model, not just the 50 in the window.
        QCOMPARE(link.rowWindow().rowScrollBar().maximum(), 151 - link.rowWindow().rowsOnScreen());
        // Closing leaves an empty grid with its own scroll bar.
        table_->Close();
        QCOMPARE(view.model()->rowCount(), 0);
        QVERIFY(!view.currentIndex().isValid());
        QVERIFY(!link.rowWindow().rowScrollBar().isVisible());
    }

    // Column titles given through the grid (a language file's captions) are
    // the model's, and stay while the table shows the same fields.
    void titlesGivenThroughTheGridStayWhileTheFieldsDo() {
        openTable(numberedIssues(4));
        IssueTableModel model(*table_, codec_, {});
        QTableView view;
        GridCursorLink link(view, model, {});
        QAbstractItemModel& shown = *view.model();
        QVERIFY(qobject_cast<RowWindowModel*>(&shown) != nullptr);
        QSignalSpy titles(&shown, &QAbstractItemModel::headerDataChanged);
        const auto title = [&](int column) {
            return shown.headerData(column, Qt::Horizontal).toString();
        };

        QVERIFY(shown.setHeaderData(mt::SUBJECT, Qt::Horizontal, QString("Betreff")));
        QCOMPARE(title(mt::SUBJECT), QString("Betreff"));
        QCOMPARE(model.headerData(mt::SUBJECT, Qt::Horizontal).toString(), QString("Betreff"));
        QCOMPARE(title(mt::DETAILS), QString("DETAILS"));
        QCOMPARE(titles.count(), 1);
        QCOMPARE(titles.at(0).at(0).value<Qt::Orientation>(), Qt::Horizontal);
        QCOMPARE(titles.at(0).at(1).toInt(), mt::SUBJECT);
        QCOMPARE(titles.at(0).at(2).toInt(), mt::SUBJECT);

        // Only columns have titles to give.
        const struct {
            Qt::Orientation orientation;
            int section;
        } refused[] = {{Qt::Vertical, 0}, {Qt::Horizontal, -1}, {Qt::Horizontal, 25}};
        for (const auto& [orientation, section] : refused) {
            QVERIFY(!shown.setHeaderData(section, orientation, QString("x")));
        }
        QCOMPARE(titles.count(), 1);

        applyFilter(*table_, codec_, "PRODUCT='Odd'");
        QCOMPARE(shown.rowCount(), 2);
        QCOMPARE(title(mt::SUBJECT), QString("Betreff"));

        // A column layout makes the columns anew, with its own titles.
        model.setColumnLook(std::make_shared<PlainLook>());
        QCOMPARE(title(mt::SUBJECT), QString("SUBJECT"));
        // So does the table's next opening.
        QVERIFY(shown.setHeaderData(mt::SUBJECT, Qt::Horizontal, QString("Betreff")));
        table_->Close();
        table_->Open();
        QCOMPARE(title(mt::SUBJECT), QString("SUBJECT"));
    }
};

QTEST_MAIN(IssueTableModelTest)
#include "issue_table_model_qtest.moc"
