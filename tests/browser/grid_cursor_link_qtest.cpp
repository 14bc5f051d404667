// The link between a grid's current row and its table's current record, in
// both of its shapes: through a window of rows and over the whole model.

#include "browser/grid_cursor_link.h"
#include "browser/issue_table_model.h"
#include "browser/issue_table_settings.h"
#include "issue_tables_fixture.h"
#include "store/text_codec.h"

#include <QTableView>
#include <QTest>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quorvel;
using namespace quorvel::browser;

namespace {

// A model whose moves can be refused, as a pending edit that cannot be
// written refuses them.
class RefusingModel : public IssueTableModel {
  public:
    using IssueTableModel::IssueTableModel;
    void moveToRow(int row) override {
        if (refuse) {
            throw std::runtime_error("refused");
        }
        IssueTableModel::moveToRow(row);
    }
    bool refuse = false;
};

}  // namespace

class GridCursorLinkTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        QVERIFY(root_.isValid());
        const QString path = root_.path() + "/Maindb.dbf";
        std::vector<testing::Record> records;
        for (const char* id : {"m1", "m2", "m3", "m4", "m5"}) {
            records.push_back(testing::mainIssue(id, "Quorvel"));
        }
        testing::writeMainTable(path, records);
        table_ = std::make_unique<engine::TDbfNtxTable>("maindb");
        configureIssueTable(*table_, testing::kFixtureDateFormat);
        table_->SetDBFFileName(QFile::encodeName(path).toStdString());
        table_->Open();
    }

    void cleanup() { table_.reset(); }

    void gridAndTableFollowEachOther_data() {
        QTest::addColumn<bool>("windowed");
        QTest::addColumn<int>("behaviour");
        for (const bool windowed : {true, false}) {
            for (const auto behaviour :
                 {QAbstractItemView::SelectRows, QAbstractItemView::SelectItems}) {
                const QString name =
                    QString("%1, selecting %2")
                        .arg(windowed ? "windowed" : "whole")
                        .arg(behaviour == QAbstractItemView::SelectRows ? "rows" : "cells");
                QTest::newRow(qPrintable(name)) << windowed << int(behaviour);
            }
        }
    }

    void gridAndTableFollowEachOther() {
        QFETCH(bool, windowed);
        QFETCH(int, behaviour);
        const bool selectsRows = behaviour == QAbstractItemView::SelectRows;
        RefusingModel model(*table_, store::TextCodec(), {});
        QTableView view;
        view.setSelectionBehavior(QAbstractItemView::SelectionBehavior(behaviour));
        QStringList told;
        const widgets::FailureSink sink = [&](const std::exception& failure) {
            told.append(failure.what());
        };
        std::unique_ptr<GridCursorLink> link =
            windowed
                ? std::make_unique<GridCursorLink>(view, model, sink)
                : std::make_unique<GridCursorLink>(view, model, sink, GridCursorLink::WholeModel{});
        QCOMPARE(view.model() == &model, !windowed);
        QCOMPARE(view.currentIndex().row(), 0);

        // The table moves: the grid's current row follows, selected whole.
        table_->SetRecNo(3);
        QCOMPARE(view.currentIndex().row(), 2);
        QVERIFY(view.selectionModel()->isRowSelected(2, {}));

        // The user picks a row: the table follows.
        view.setCurrentIndex(view.model()->index(3, 1));
        QCOMPARE(table_->RecNo(), 4);

        // The table tells the same record again: a grid that selects rows
        // shows it selected whole; one that selects cells keeps the cell.
        view.selectionModel()->select(view.model()->index(3, 1),
                                      QItemSelectionModel::ClearAndSelect);
        table_->SetRecNo(4);
        QCOMPARE(view.currentIndex().row(), 3);
        QCOMPARE(view.selectionModel()->isRowSelected(3, {}), selectsRows);
        QVERIFY(view.selectionModel()->isSelected(view.model()->index(3, 1)));

        // A refused move is told, and the grid goes back to the table's row.
        model.refuse = true;
        view.setCurrentIndex(view.model()->index(0, 1));
        QCOMPARE(told, QStringList{"refused"});
        QCOMPARE(table_->RecNo(), 4);
        QCOMPARE(view.currentIndex().row(), 3);
        model.refuse = false;

        // No current record: no current row.
        table_->Close();
        QVERIFY(!view.currentIndex().isValid());
        QVERIFY(!view.selectionModel()->hasSelection());
    }

  private:
    QTemporaryDir root_;
    std::unique_ptr<engine::TDbfNtxTable> table_;
};

QTEST_MAIN(GridCursorLinkTest)
#include "grid_cursor_link_qtest.moc"
