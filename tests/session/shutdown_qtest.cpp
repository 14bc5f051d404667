#include "app/tmainfrm.h"
#include "browser/issue_browser.h"
#include "browser/issue_table_model.h"
#include "links/column_layout_file.h"
#include "links/grid_columns.h"
#include "links/grid_setup.h"
#include "store/settings_keys.h"
#include "tests/session/program_ending.h"
#include "tests/session/session_fixture.h"
#include "tests/support/file_size_limit.h"
#include "translation/tlangcore.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

using quorvel::app::Tmainfrm;
using quorvel::session_testing::endsTheProgram;
using quorvel::session_testing::leave;
using quorvel::session_testing::ProgramFolder;
namespace k = quorvel::store::keys;

namespace {

// What the user sees of the main issues and the filter panel.
struct Browsed {
    // Record numbers of the main table that pass its filter; empty when the table is closed.
    std::vector<std::uint32_t> visibleRecords;
    QString filter;
    bool filtered = false;
    // Row in the product list, -1 when no product is selected.
    int product = -1;
    QString column;
    QString value;
    bool operator==(const Browsed&) const = default;
};

// Takes the records and the filter from the table and browser, but product, column and value from
// the widgets, so a restart that restores the filter without its controls, or the other way round,
// shows up as a difference. The record numbers are asked for only while the main table is open.
Browsed browsed(Tmainfrm& window) {
    auto& maindb = window.issueBrowser().mainTable();
    const QList<QListWidgetItem*> selected = window.lb_projects->selectedItems();
    return {maindb.Active() ? maindb.VisibleRecordNumbers() : std::vector<std::uint32_t>{},
            window.issueBrowser().mainFilterText(),
            maindb.Filtered(),
            selected.isEmpty() ? -1 : window.lb_projects->row(selected.first()),
            window.fieldlist->currentText(),
            window.filtervalue->currentText()};
}

// The product and column filter of a user: product "Editor", STATUS = "Open".
void chooseEditorsOpenIssues(Tmainfrm& window) {
    // The order matters: the value list is searched for "Open" after columnChoice() has dealt with
    // the new column, and filter() comes last, when product, column and value are all set. With
    // the fixture's records m1 and m4 remain; m2 is closed, m3 belongs to "Viewer" and m5 has no
    // product.
    auto& browser = window.issueBrowser();
    window.lb_projects->setCurrentRow(0);
    browser.chooseProduct();
    window.fieldlist->setCurrentIndex(window.fieldlist->findText("STATUS"));
    browser.columnChoice();
    window.filtervalue->setCurrentIndex(window.filtervalue->findText("Open"));
    browser.filter();
}

// Every key that leaving writes, with values leaving never gives; `padding`
// bytes of a comment line at the top make the file as large as asked.
QByteArray oldSettings(int padding) {
    QByteArray text;
    if (padding > 0) {
        text += "; " + QByteArray(padding, 'x') + "\n";
    }
    text +=
        "[Position]\nFullSize=No\nTop=11\nLeft=12\nHeight=613\nWidth=814\nSubHeight=111\n"
        "LeftWidth=222\n[SavedSession]\nProductID=1\nFilteredColumn=-1\nFilteredColumnS=\n"
        "FilteredValue=-1\nFilteredValueS=\nFilteredState=0\nFilterString=\n";
    return text;
}

QByteArray oldLayout(const QStringList& fields) {
    quorvel::links::ColumnLayout layout;
    for (const QString& field : fields) {
        layout << quorvel::links::defaultColumnSetting(field);
    }
    return quorvel::links::layoutFileText(layout);
}

// Waits until the window is exposed before moving and resizing it, so that the placement asked for
// is applied to a window already on screen.
void showAt(Tmainfrm& window, const QRect& bounds) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.move(bounds.topLeft());
    window.resize(bounds.size());
}

}  // namespace

class ShutdownTest : public QObject {
    Q_OBJECT

    // The program's one translation core, as the entry creates it.
    const quorvel::translation::TLangCore langCore_;

  private slots:
    void leavingSavesPlacementAndSession_data();
    void leavingSavesPlacementAndSession();
    void aMaximizedWindowKeepsItsNormalPlacement();
    void leavingWithoutADatabase();
    void exitDoesNotSaveASecondTime();
    void aRefusedWriteIsToldOnceAndTheProgramEnds_data();
    void aRefusedWriteIsToldOnceAndTheProgramEnds();
    void afterAFailureAtAnyWriteEachFileIsWholeOldOrNew_data();
    void afterAFailureAtAnyWriteEachFileIsWholeOldOrNew();
    void theNextStartShowsTheSameIssuesAndFilter_data();
    void theNextStartShowsTheSameIssuesAndFilter();
};

// Qt Test runs the test function of the same name once for each row, here once for each way of
// leaving.
void ShutdownTest::leavingSavesPlacementAndSession_data() {
    QTest::addColumn<bool>("byExit");
    QTest::newRow("close") << false;
    QTest::newRow("exit") << true;
}

void ShutdownTest::leavingSavesPlacementAndSession() {
    QFETCH(bool, byExit);
    ProgramFolder folder;
    folder.createDatabase();
    auto window = folder.start();
    showAt(*window, QRect(40, 30, 900, 700));
    window->setLeftPanelWidth(210);
    chooseEditorsOpenIssues(*window);
    QCOMPARE(window->issueBrowser().mainModel().rowCount(), 2);
    // Read before leaving, as the height to be saved is the one the user had at that moment.
    const int lowerPanel = window->lowerPanelHeight();

    if (byExit) {
        QTest::mouseClick(window->btn_exit, Qt::LeftButton);
    } else {
        QVERIFY(window->close());
    }

    QVERIFY(folder.services.callsNamed("showError").isEmpty());
    // Height and width must be the 700 and 900 given to showAt(), while top and left are taken
    // from the window itself, so a platform that places it elsewhere than 40, 30 does not fail the
    // test.
    const QList<std::pair<const char*, QString>> expected{
        {k::kFullSize, "No"},
        {k::kTop, QString::number(window->y())},
        {k::kLeft, QString::number(window->x())},
        {k::kHeight, "700"},
        {k::kWidth, "900"},
        {k::kSubHeight, QString::number(lowerPanel)},
        {k::kLeftWidth, "210"},
    };
    for (const auto& [key, value] : expected) {
        QCOMPARE(folder.read(k::kPosition, key), value);
    }
    // The choices are saved as a zero-based index and, for column and value, also as text:
    // FilteredValue 1 and FilteredValueS "Open" are the same entry. ProductID 0 is the row of
    // "Editor" in the product list.
    const QList<std::pair<const char*, QString>> session{
        {k::kProductID, "0"},
        {k::kFilteredColumn, "11"},
        {k::kFilteredColumnS, "STATUS"},
        {k::kFilteredValue, "1"},
        {k::kFilteredValueS, "Open"},
        {k::kFilteredState, "1"},
        {k::kFilterString, "PRODUCT='Editor' and STATUS='Open'"},
    };
    for (const auto& [key, value] : session) {
        QCOMPARE(folder.read(k::kSavedSession, key), value);
    }
    QVERIFY(!window->issueBrowser().mainTable().Active());
    // Exit leaves the sub-issue table to the end of the program.
    QCOMPARE(window->issueBrowser().subTable().Active(), byExit);
}

void ShutdownTest::aMaximizedWindowKeepsItsNormalPlacement() {
    ProgramFolder folder;
    // Four different numbers, so that two keys exchanged on saving or loading cannot go unnoticed.
    folder.write("Quorvel.ini", "[Position]\nTop=11\nLeft=12\nHeight=613\nWidth=814\n");
    auto window = folder.start();
    window->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The maximized state can arrive after the window is exposed, so it is polled for instead of
    // being checked once.
    QTRY_VERIFY(window->isMaximized());
    QVERIFY(window->close());
    // FullSize records the maximized state, while the other four keys must still hold the normal
    // placement read at the start. Saving the maximized geometry there would leave the next start
    // nothing to restore to.
    QCOMPARE(folder.read(k::kPosition, k::kFullSize), QStringLiteral("Yes"));
    QCOMPARE(folder.read(k::kPosition, k::kTop), QStringLiteral("11"));
    QCOMPARE(folder.read(k::kPosition, k::kLeft), QStringLiteral("12"));
    QCOMPARE(folder.read(k::kPosition, k::kHeight), QStringLiteral("613"));
    QCOMPARE(folder.read(k::kPosition, k::kWidth), QStringLiteral("814"));

    // The next start maximizes; a restore returns to the kept placement.
    window.reset();
    window = folder.start();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(window->isMaximized());
    window->showNormal();
    // QSize takes the width first: 814 is Width and 613 is Height from the settings file.
    QTRY_COMPARE(window->size(), QSize(814, 613));
}

// With no table open, leaving still writes the session keys, with -1 for "nothing chosen".
// ProgramFolder::read() answers "<absent>" for a missing key, so the comparisons with an empty
// text also show that those keys were written. No grid layout file may appear.
void ShutdownTest::leavingWithoutADatabase() {
    ProgramFolder folder;
    auto window = folder.start();
    window->show();
    QVERIFY(window->close());
    QCOMPARE(folder.read(k::kSavedSession, k::kProductID), QStringLiteral("-1"));
    QCOMPARE(folder.read(k::kSavedSession, k::kFilteredColumn), QStringLiteral("-1"));
    QCOMPARE(folder.read(k::kSavedSession, k::kFilteredColumnS), QString());
    QCOMPARE(folder.read(k::kSavedSession, k::kFilteredState), QStringLiteral("0"));
    QCOMPARE(folder.read(k::kSavedSession, k::kFilterString), QString());
    QVERIFY(!QFile::exists(folder.path("maingrd.dat")));
}

void ShutdownTest::exitDoesNotSaveASecondTime() {
    ProgramFolder folder;
    folder.createDatabase();
    auto window = folder.start();
    window->show();
    QTest::mouseClick(window->btn_exit, Qt::LeftButton);
    // Shows that Exit did save, before the marker takes the place of the value. Without this check
    // an Exit that saves nothing would pass too.
    QCOMPARE(folder.read(k::kSavedSession, k::kProductID), QStringLiteral("-1"));
    // The close that ends the program after Exit saves nothing again.
    folder.settings().writeString(k::kSavedSession, k::kProductID, "marker");
    QVERIFY(window->close());
    // A second save would have put -1 back over the marker.
    QCOMPARE(folder.read(k::kSavedSession, k::kProductID), QStringLiteral("marker"));
    QVERIFY(folder.services.callsNamed("showError").isEmpty());
}

void ShutdownTest::aRefusedWriteIsToldOnceAndTheProgramEnds_data() {
    QTest::addColumn<bool>("byExit");
    QTest::newRow("close") << false;
    QTest::newRow("exit") << true;
}

void ShutdownTest::aRefusedWriteIsToldOnceAndTheProgramEnds() {
    QFETCH(bool, byExit);
    ProgramFolder folder;
    folder.createDatabase();
    auto window = folder.start();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    chooseEditorsOpenIssues(*window);
    // Columns of the user's own, whose layouts leaving writes.
    window->gridSetup().mainColumns().apply({quorvel::links::defaultColumnSetting("SUBJECT")});
    window->gridSetup().subColumns().apply({quorvel::links::defaultColumnSetting("SUBJECT")});
    // A folder where the settings file belongs refuses every write, also to root.
    const QString settingsPath = window->settingsFile().path();
    QVERIFY(QFile::remove(settingsPath));
    QVERIFY(QDir().mkdir(settingsPath));

    QVERIFY(endsTheProgram([&] { leave(*window, byExit); }));

    QCOMPARE(folder.services.callsNamed("showError").size(), 1);
    QCOMPARE(folder.services.callsNamed("showError").first().arguments.last(),
             "Exception: Unable to write to " + settingsPath);
    QVERIFY(!window->isVisible());
    auto& browser = window->issueBrowser();
    QVERIFY(!browser.mainTable().Active());
    QCOMPARE(browser.subTable().Active(), byExit);
    QVERIFY(QFileInfo(settingsPath).isDir());
    // The steps after the refused one still ran.
    QVERIFY(QFile::exists(folder.path("maingrd.dat")));
    QVERIFY(QFile::exists(folder.path("subgrd.dat")));
}

void ShutdownTest::afterAFailureAtAnyWriteEachFileIsWholeOldOrNew_data() {
    QTest::addColumn<bool>("byExit");
    QTest::addColumn<int>("settingsPadding");
    // Without padding the settings file is the smallest of the three files and
    // fails last as the disk fills; padded it is the largest and fails first.
    QTest::newRow("close") << false << 0;
    QTest::newRow("exit") << true << 0;
    QTest::newRow("close, large settings file") << false << 64 * 1024;
    QTest::newRow("exit, large settings file") << true << 64 * 1024;
}

// A disk that fills while the program is left: each of Quorvel.ini,
// maingrd.dat and subgrd.dat holds either all its old contents or all its new
// ones, the failure is told once, and the program ends. The limits let the
// files fail one after the other, from the largest on.
void ShutdownTest::afterAFailureAtAnyWriteEachFileIsWholeOldOrNew() {
    QFETCH(bool, byExit);
    QFETCH(int, settingsPadding);
    const QStringList files{"Quorvel.ini", "maingrd.dat", "subgrd.dat"};

    // One start and one leaving, with the disk full beyond `limit` bytes
    // while the program is left.
    struct Left {
        std::unique_ptr<ProgramFolder> folder;
        QHash<QString, QByteArray> before;
        bool ended = false;
        bool windowShown = true;
    };
    const auto run = [&](std::optional<rlim_t> limit) {
        Left left;
        left.folder = std::make_unique<ProgramFolder>();
        ProgramFolder& folder = *left.folder;
        folder.createDatabase();
        folder.write("Quorvel.ini", oldSettings(settingsPadding));
        folder.write("maingrd.dat", oldLayout({"SUBJECT", "STATUS"}));
        folder.write("subgrd.dat", oldLayout({"SUBJECT"}));
        auto window = folder.start();
        showAt(*window, QRect(40, 30, 900, 700));
        chooseEditorsOpenIssues(*window);
        // Columns other than the files' own, so that leaving rewrites both.
        window->gridSetup().mainColumns().apply({quorvel::links::defaultColumnSetting("STATUS")});
        window->gridSetup().subColumns().apply({quorvel::links::defaultColumnSetting("STATUS")});
        for (const QString& file : files) {
            left.before[file] = folder.readBytes(file);
        }
        std::optional<quorvel::test::FileSizeLimit> full;
        if (limit) {
            full.emplace(*limit);
        }
        left.ended = endsTheProgram([&] { leave(*window, byExit); });
        full.reset();
        left.windowShown = window->isVisible();
        return left;
    };

    const Left reference = run(std::nullopt);
    QVERIFY(reference.ended);
    QVERIFY(reference.folder->services.callsNamed("showError").isEmpty());
    QHash<QString, QByteArray> fresh;
    std::vector<rlim_t> limits{0};
    for (const QString& file : files) {
        fresh[file] = reference.folder->readBytes(file);
        QVERIFY2(fresh[file] != reference.before[file], qPrintable(file));
        limits.push_back(static_cast<rlim_t>(fresh[file].size()) - 1);
    }

    for (const rlim_t limit : limits) {
        const Left left = run(limit);
        QVERIFY(left.ended);
        QVERIFY(!left.windowShown);
        QStringList kept;
        for (const QString& file : files) {
            const QByteArray now = left.folder->readBytes(file);
            if (now == left.before[file]) {
                kept << file;
            } else {
                QVERIFY2(now == fresh[file], qPrintable(file + " is neither old nor new"));
            }
        }
        QVERIFY2(!kept.isEmpty(), "a limit below a file's size fails its write");
        const QList<quorvel::widgets::DesktopCall> errors =
            left.folder->services.callsNamed("showError");
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().arguments.last().startsWith("Exception: Unable to write to "));
    }
}

void ShutdownTest::theNextStartShowsTheSameIssuesAndFilter_data() {
    QTest::addColumn<bool>("withColumnFilter");
    QTest::newRow("product and column") << true;
    QTest::newRow("product only") << false;
}

void ShutdownTest::theNextStartShowsTheSameIssuesAndFilter() {
    QFETCH(bool, withColumnFilter);
    ProgramFolder folder;
    folder.createDatabase();
    auto window = folder.start();
    window->show();
    if (withColumnFilter) {
        chooseEditorsOpenIssues(*window);
    } else {
        // Row 1 is "Viewer", which has the single record m3.
        window->lb_projects->setCurrentRow(1);
        window->issueBrowser().chooseProduct();
    }
    const Browsed before = browsed(*window);
    // Guards the comparison below: two windows that both show everything would agree without any
    // filter having been restored.
    QVERIFY(before.filtered);
    QCOMPARE(before.visibleRecords.size(), withColumnFilter ? 2u : 1u);
    QVERIFY(window->close());
    // The old window is destroyed first, so that two windows do not hold the same tables and
    // settings file at once.
    window.reset();

    window = folder.start();
    QVERIFY(folder.services.callsNamed("showError").isEmpty());
    const Browsed after = browsed(*window);
    // Compared field by field, so that a failure names the part that was not restored.
    QCOMPARE(after.visibleRecords, before.visibleRecords);
    QCOMPARE(after.filter, before.filter);
    QCOMPARE(after.filtered, before.filtered);
    QCOMPARE(after.product, before.product);
    QCOMPARE(after.column, before.column);
    QCOMPARE(after.value, before.value);
    QCOMPARE(window->issueBrowser().mainModel().rowCount(),
             static_cast<int>(before.visibleRecords.size()));
    // The fixture has sub-issues for m1, m2 and m3, yet none is shown right after a start, even
    // though the main filter is back.
    QCOMPARE(window->issueBrowser().subModel().rowCount(), 0);
}

// Supplies main(), which creates the application object before the test object; widgets cannot
// exist without it. The .moc file is included below because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(ShutdownTest)
#include "shutdown_qtest.moc"
