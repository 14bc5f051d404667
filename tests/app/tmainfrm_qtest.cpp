#include "app/button_bar.h"
#include "app/tmainfrm.h"
#include "engine/errors.h"
#include "store/settings_file.h"
#include "tests/support/recording_desktop_services.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <stdexcept>

using quorvel::app::Tmainfrm;

namespace {

// The caption a control shows, whatever kind of control it is.
QString captionOf(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        return group->title();
    }
    if (const auto* box = qobject_cast<const QLineEdit*>(widget)) {
        return box->text();
    }
    // Grids, lists, combo boxes and plain panels end here. The null string compares equal to the
    // "" in their table rows.
    return QString();
}

}  // namespace

class TmainfrmTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void controlsHaveTheirNamesTextsAndStates_data();
    void controlsHaveTheirNamesTextsAndStates();
    void windowHasItsDesignPlaceAndCaption();
    void filterColumnsOfferTwelveFieldsAndNoChoice();
    void statusBarHasFivePanels_data();
    void statusBarHasFivePanels();
    void contextMenusListTheirEntriesInOrder_data();
    void contextMenusListTheirEntriesInOrder();
    void gridsOpenTheirOwnContextMenus();
    void buttonBarFollowsTheWidthRule_data();
    void buttonBarFollowsTheWidthRule();
    void everyButtonShowsAHandPointer();
    void iconButtonsHaveIconsAndHints_data();
    void iconButtonsHaveIconsAndHints();
    void messagesHoldTheStartupMessageAndTheDeleteQuestion();
    void sharedObjectsAreReadyForTheStartupSequence();
    void startupFailureIsReportedAndTheWindowStillOpens_data();
    void startupFailureIsReportedAndTheWindowStillOpens();
    void panelsCanBeSizedHiddenAndShown();
    void exitClosesTheWindow();

  private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<quorvel::widgets::RecordingDesktopServices> services_;
    std::unique_ptr<Tmainfrm> window_;
};

void TmainfrmTest::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    services_ = std::make_unique<quorvel::widgets::RecordingDesktopServices>();
    window_ = std::make_unique<Tmainfrm>(folder_->path() + "/", *services_);
}

// The window goes first, since it refers to the services object, which must not disappear under
// it.
void TmainfrmTest::cleanup() {
    window_.reset();
    services_.reset();
    folder_.reset();
}

void TmainfrmTest::controlsHaveTheirNamesTextsAndStates_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("accessibleName");

    struct Row {
        const char* name;
        const char* kind;
        const char* caption;
        bool enabled;
        bool shown;
        const char* accessibleName;
    };
    // Controls with a caption have no accessible name, while grids, lists, fields and icon buttons
    // carry one, often the caption of their group or label. The icon buttons start disabled, with
    // nofilterbtn as the exception, and serverlist is the one control that starts hidden.
    const Row rows[] = {
        {"btn_panel", "QWidget", "", true, true, ""},
        {"btn_open", "QPushButton", "Open Database", true, true, ""},
        {"btn_subtable", "QPushButton", "Hide / Unhide SUB table", true, true, ""},
        {"btn_settings", "QPushButton", "Settings", true, true, ""},
        {"btn_about", "QPushButton", "About", true, true, ""},
        {"web_btn", "QPushButton", "Website", true, true, ""},
        {"emailbtn", "QPushButton", "Email", true, true, ""},
        {"btn_exit", "QPushButton", "Exit", true, true, ""},
        {"leftpanel", "QWidget", "", true, true, ""},
        {"productsgroup", "QGroupBox", "PRODUCTS", true, true, ""},
        {"lb_projects", "QListWidget", "", true, true, "PRODUCTS"},
        {"updategroup", "QGroupBox", "Online Update", true, true, ""},
        {"updatebtn", "QPushButton", "Check for updates", true, true, ""},
        {"serverlist", "QListWidget", "", true, false, "Online Update"},
        {"mainpanel", "QWidget", "", true, true, ""},
        {"maingroup", "QGroupBox", "MAIN ISSUES", true, true, ""},
        {"fieldlbl", "QLabel", "Filtered column", true, true, ""},
        {"valuelbl", "QLabel", "Filter parameter", true, true, ""},
        {"fieldlist", "QComboBox", "", true, true, "Filtered column"},
        {"filtervalue", "QComboBox", "", true, true, "Filter parameter"},
        {"filterbtn", "QPushButton", "Filter", true, true, ""},
        {"PicButton1", "QPushButton", "Disable Filter", true, true, ""},
        {"main_btn_add", "QToolButton", "", false, true, "Add"},
        {"main_btn_edit", "QToolButton", "", false, true, "Edit"},
        {"main_btn_delete", "QToolButton", "", false, true, "Delete"},
        {"main_btn_attach", "QToolButton", "", false, true, "Open attachment"},
        {"main_btn_link", "QToolButton", "", false, true, "Open link"},
        {"subisbtn", "QToolButton", "", false, true, "Show sub-issues"},
        {"maingrid", "QTableView", "", true, true, "MAIN ISSUES"},
        {"main_disp", "QListWidget", "", true, true, "MAIN ISSUES"},
        {"dblocation", "QLineEdit", "", true, true, "MAIN ISSUES"},
        {"splitter", "QSplitter", "", true, true, ""},
        {"subpanel", "QWidget", "", true, true, ""},
        {"subgroup", "QGroupBox", "SUB_ISSUES", true, true, ""},
        {"sub_btn_add", "QToolButton", "", false, true, "Add"},
        {"sub_btn_edit", "QToolButton", "", false, true, "Edit"},
        {"sub_btn_delete", "QToolButton", "", false, true, "Delete"},
        {"sub_btn_attach", "QToolButton", "", false, true, "Open attachment"},
        {"sub_btn_link", "QToolButton", "", false, true, "Open link"},
        {"nofilterbtn", "QToolButton", "", true, true, "Show all sub-issues"},
        {"subgrid", "QTableView", "", true, true, "SUB_ISSUES"},
        {"sub_disp", "QListWidget", "", true, true, "SUB_ISSUES"},
        {"subdblocation", "QLineEdit", "", true, true, "SUB_ISSUES"},
        {"sb_panel", "QStatusBar", "", true, true, ""},
    };
    // Values must be streamed in the order of the addColumn calls, because Qt Test matches them to
    // the columns by position.
    for (const Row& row : rows) {
        QTest::newRow(row.name) << row.name << row.kind << row.caption << row.enabled << row.shown
                                << row.accessibleName;
    }
}

void TmainfrmTest::controlsHaveTheirNamesTextsAndStates() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QFETCH(bool, shown);
    QFETCH(QString, accessibleName);

    const QList<QWidget*> found = window_->findChildren<QWidget*>(name);
    // The name has to be unique in the whole window; with a second control of that name, a search
    // by name could return either one.
    QCOMPARE(found.size(), 1);
    QWidget* control = found.front();
    // inherits accepts subclasses too, so a control may be of a class derived from the kind in the
    // table. For the "QWidget" rows it holds for any widget.
    QVERIFY2(control->inherits(kind.toLatin1()), control->metaObject()->className());
    QCOMPARE(captionOf(control), caption);
    QCOMPARE(control->isEnabled(), enabled);
    // The check uses isHidden and not isVisible: the window has not been shown, so no child is
    // visible yet, but only one that was hidden explicitly reports isHidden.
    QCOMPARE(!control->isHidden(), shown);
    QCOMPARE(control->accessibleName(), accessibleName);
}

void TmainfrmTest::windowHasItsDesignPlaceAndCaption() {
    QCOMPARE(window_->objectName(), QString("mainfrm"));
    QCOMPARE(window_->windowTitle(), QString("Quorvel"));
    // The position is compared before show, because a window manager may move the window
    // afterwards. Once it is shown, only the size is compared.
    QCOMPARE(window_->geometry(), QRect(211, 62, 987, 701));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QCOMPARE(window_->size(), QSize(987, 701));
    QVERIFY(window_->lowerPanelShown());
    QVERIFY(window_->subpanel->isVisible());
    QVERIFY(window_->dblocation->isReadOnly());
    QVERIFY(window_->subdblocation->isReadOnly());
    QCOMPARE(window_->btn_panel->height(), 56);
    QCOMPARE(window_->btn_panel->backgroundRole(), QPalette::Dark);
    // The role only names a colour; a child widget fills its area with it when autoFillBackground
    // is on, so the dark bar needs both.
    QVERIFY(window_->btn_panel->autoFillBackground());
}

void TmainfrmTest::filterColumnsOfferTwelveFieldsAndNoChoice() {
    const QStringList expected = {"VERSION",  "COMPONENT", "SUBJECT",  "DETAILS",
                                  "CATEGORY", "PRIORITY",  "SEVERITY", "REPORTEDBY",
                                  "ASSIGNED", "AVAILABLE", "RESULT",   "STATUS"};
    QStringList entries;
    for (int i = 0; i < window_->fieldlist->count(); ++i) {
        entries << window_->fieldlist->itemText(i);
    }
    QCOMPARE(entries, expected);
    // A QComboBox selects its first entry when entries are added to an empty box, so starting
    // without a choice takes an explicit -1.
    QCOMPARE(window_->fieldlist->currentIndex(), -1);
    QVERIFY(!window_->fieldlist->isEditable());
    QVERIFY(window_->filtervalue->isEditable());
    QCOMPARE(window_->filtervalue->count(), 0);
    QCOMPARE(window_->lb_projects->count(), 0);
    QCOMPARE(window_->main_disp->count(), 0);
}

void TmainfrmTest::statusBarHasFivePanels_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<int>("shadow");
    // Panel numbers start at 1. The shadow travels as an int because the column has that type, and
    // the test casts the label's value the same way.
    QTest::newRow("1 MAIN") << 1 << "MAIN" << 50 << true << int(QFrame::Raised);
    QTest::newRow("2 main position") << 2 << "" << 100 << true << int(QFrame::Sunken);
    QTest::newRow("3 SUB") << 3 << "SUB" << 50 << true << int(QFrame::Raised);
    QTest::newRow("4 sub position") << 4 << "" << 100 << true << int(QFrame::Sunken);
    QTest::newRow("5 program folder") << 5 << "" << 50 << false << int(QFrame::Sunken);
}

void TmainfrmTest::statusBarHasFivePanels() {
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(bool, centred);
    QFETCH(int, shadow);

    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QLabel* panel = window_->statusPanel(index);
    QVERIFY(panel != nullptr);
    QCOMPARE(panel->parentWidget(), window_->sb_panel);
    QCOMPARE(panel->text(), text);
    QCOMPARE(panel->alignment().testFlag(Qt::AlignHCenter), centred);
    QCOMPARE(int(panel->frameShadow()), shadow);
    // Panels 1 to 4 are compared exactly; for panel 5 the 50 in the table is only a lower bound.
    if (index < Tmainfrm::kStatusPanelCount) {
        QCOMPARE(panel->width(), width);
    } else {
        // The last panel takes what the others leave.
        QCOMPARE(panel->minimumWidth(), width);
        QVERIFY(panel->width() > width);
    }
    // One number below and one above the valid range of 1 to 5: the lookup answers both with null.
    QVERIFY(window_->statusPanel(0) == nullptr);
    QVERIFY(window_->statusPanel(6) == nullptr);
}

void TmainfrmTest::contextMenusListTheirEntriesInOrder_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("captions");
    // Both menus share this list. An empty caption marks a separator, which still has an object
    // name: the entry at index 2 is "" here and "N1" or "N5" in the name lists.
    const QStringList captions = {"Add", "Edit",        "", "Delete", "", "Open attachment",
                                  "",    "Table Setup", "", "Export"};
    QTest::newRow("mainpopup") << "mainpopup"
                               << QStringList{"Add1", "Edit1",           "N1", "Delete1",
                                              "N2",   "Openattachment1", "N3", "TableSetup1",
                                              "N4",   "Export1"}
                               << captions;
    QTest::newRow("subpopup") << "subpopup"
                              << QStringList{"Add2", "Edit2",           "N5", "Delete2",
                                             "N6",   "Openattachment2", "N7", "TableSetup2",
                                             "N8",   "Export2"}
                              << captions;
}

void TmainfrmTest::contextMenusListTheirEntriesInOrder() {
    QFETCH(QString, menu);
    QFETCH(QStringList, names);
    QFETCH(QStringList, captions);

    auto* popup = window_->findChild<QMenu*>(menu);
    QVERIFY(popup != nullptr);
    const QList<QAction*> entries = popup->actions();
    // The loop uses the position of the action as index into names and captions, so the sizes must
    // agree first.
    QCOMPARE(entries.size(), names.size());
    for (int i = 0; i < entries.size(); ++i) {
        QCOMPARE(entries[i]->objectName(), names[i]);
        QCOMPARE(entries[i]->isSeparator(), captions[i].isEmpty());
        if (!captions[i].isEmpty()) {
            QCOMPARE(entries[i]->text(), captions[i]);
        }
    }
    QCOMPARE(window_->Add1->objectName(), QString("Add1"));
    QCOMPARE(window_->Export2->objectName(), QString("Export2"));
}

void TmainfrmTest::gridsOpenTheirOwnContextMenus() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    struct Case {
        QTableView* grid;
        QMenu* menu;
        QMenu* other;
    };
    for (const Case& c : {Case{window_->maingrid, window_->mainpopup, window_->subpopup},
                          Case{window_->subgrid, window_->subpopup, window_->mainpopup}}) {
        QCOMPARE(c.grid->contextMenuPolicy(), Qt::CustomContextMenu);
        // The signal is emitted directly, so the test does not depend on how a platform produces
        // context menu events.
        emit c.grid->customContextMenuRequested(QPoint(10, 10));
        QTRY_VERIFY(c.menu->isVisible());
        QVERIFY(!c.other->isVisible());
        // The menu must be closed for the second round, where the main menu is the one that may
        // not be visible.
        c.menu->hide();
    }
}

void TmainfrmTest::buttonBarFollowsTheWidthRule_data() {
    QTest::addColumn<int>("barWidth");
    QTest::addColumn<int>("buttonWidth");
    // The width is (bar width - 35) / 7, rounded: 1141 / 7 = 163 and 952 / 7 = 136 come out even,
    // while 765 / 7 = 109.29 rounds down to 109.
    QTest::newRow("1176") << 1176 << 163;
    QTest::newRow("987") << 987 << 136;
    QTest::newRow("800") << 800 << 109;
}

void TmainfrmTest::buttonBarFollowsTheWidthRule() {
    QFETCH(int, barWidth);
    QFETCH(int, buttonWidth);

    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->resize(barWidth, window_->height());
    // The layout follows a resize through events, so the width is polled. Reading the buttons
    // earlier could still find the old layout.
    QTRY_COMPARE(window_->btn_panel->width(), barWidth);

    const QList<QPushButton*> inOrder = {
        window_->btn_open, window_->btn_subtable, window_->btn_settings, window_->btn_about,
        window_->web_btn,  window_->emailbtn,     window_->btn_exit};
    for (int i = 0; i < inOrder.size(); ++i) {
        QCOMPARE(inOrder[i]->parentWidget(), window_->btn_panel);
        QCOMPARE(inOrder[i]->width(), buttonWidth);
        // A margin of 5 pixels comes first, then each button with a gap of 4. In the bar of 987
        // the last button starts at 5 + 6 * 140 = 845.
        QCOMPARE(inOrder[i]->x(), 5 + i * (buttonWidth + 4));
    }
    if (barWidth == 1176) {
        QCOMPARE(window_->btn_exit->x(), 1007);
        // QRect::right is the last pixel inside the rectangle, hence the + 1: 1007 + 163 = 1170,
        // which leaves 6 pixels of the bar free.
        QCOMPARE(window_->btn_exit->geometry().right() + 1, 1170);
    }
}

void TmainfrmTest::everyButtonShowsAHandPointer() {
    const QList<QAbstractButton*> buttons = window_->findChildren<QAbstractButton*>();
    // The lower bound keeps the loop from passing on an empty or short list. It is the sum of the
    // seven bar buttons, updatebtn, filterbtn, PicButton1 and the twelve icon buttons.
    QVERIFY(buttons.size() >= 22);
    for (QAbstractButton* button : buttons) {
        // The cursor shape alone could be inherited from a parent; the attribute shows that the
        // button has a cursor of its own.
        QVERIFY2(button->testAttribute(Qt::WA_SetCursor), qPrintable(button->objectName()));
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    }
    // The grids and the lists keep the normal pointer.
    QVERIFY(!window_->maingrid->testAttribute(Qt::WA_SetCursor));
    QVERIFY(!window_->lb_projects->testAttribute(Qt::WA_SetCursor));
}

void TmainfrmTest::iconButtonsHaveIconsAndHints_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::newRow("main_btn_add") << "main_btn_add"
                                  << "Add";
    QTest::newRow("main_btn_edit") << "main_btn_edit"
                                   << "Edit";
    QTest::newRow("main_btn_delete") << "main_btn_delete"
                                     << "Delete";
    QTest::newRow("main_btn_attach") << "main_btn_attach"
                                     << "Open attachment";
    QTest::newRow("main_btn_link") << "main_btn_link"
                                   << "Open link";
    QTest::newRow("subisbtn") << "subisbtn"
                              << "Show sub-issues";
    QTest::newRow("sub_btn_add") << "sub_btn_add"
                                 << "Add";
    QTest::newRow("sub_btn_edit") << "sub_btn_edit"
                                  << "Edit";
    QTest::newRow("sub_btn_delete") << "sub_btn_delete"
                                    << "Delete";
    QTest::newRow("sub_btn_attach") << "sub_btn_attach"
                                    << "Open attachment";
    QTest::newRow("sub_btn_link") << "sub_btn_link"
                                  << "Open link";
    QTest::newRow("nofilterbtn") << "nofilterbtn"
                                 << "Show all sub-issues";
}

void TmainfrmTest::iconButtonsHaveIconsAndHints() {
    QFETCH(QString, name);
    QFETCH(QString, hint);
    auto* button = window_->findChild<QToolButton*>(name);
    QVERIFY(button != nullptr);
    QCOMPARE(button->toolTip(), hint);
    QVERIFY(!button->icon().isNull());
    // An icon made from a picture that cannot be loaded may still be non-null, so the test also
    // asks it for a pixmap.
    QVERIFY(!button->icon().pixmap(22, 22).isNull());
}

void TmainfrmTest::messagesHoldTheStartupMessageAndTheDeleteQuestion() {
    QCOMPARE(window_->messages,
             (QStringList{"Last used database can not be found or path has changed! Please open "
                          "that manually again.",
                          "It has no sub-issues.",
                          "Its sub-issue is not deleted and stays in the sub-issue table.",
                          "Its %1 sub-issues are not deleted and stay in the sub-issue table.",
                          "Sub-issue of %1."}));
}

void TmainfrmTest::sharedObjectsAreReadyForTheStartupSequence() {
    QTemporaryDir folder;
    const QString programFolder = folder.path() + "/";
    quorvel::widgets::RecordingDesktopServices services;
    QString settingsPath;
    QString logOnName = "not read";
    bool controlsExisted = false;
    Tmainfrm window(programFolder, services, [&](Tmainfrm& w) {
        settingsPath = w.settingsFile().path();
        logOnName = w.logOnName();
        controlsExisted = w.findChild<QTableView*>("subgrid") != nullptr &&
                          w.statusPanel(5) != nullptr && w.mainpopup != nullptr;
        QCOMPARE(&w.desktopServices(), &services);
        w.setLogOnName("ann");
    });
    QCOMPARE(settingsPath, programFolder + "Quorvel.ini");
    QCOMPARE(logOnName, QString());  // empty until the sequence reads it
    QVERIFY(controlsExisted);
    QCOMPARE(window.logOnName(), QString("ann"));
    QCOMPARE(window.programFolder(), programFolder);
    QCOMPARE(Tmainfrm::versionText(), QString("v2.5"));
    QVERIFY(services.calls().isEmpty());
}

void TmainfrmTest::startupFailureIsReportedAndTheWindowStillOpens_data() {
    // The number picks the exception that the callback throws: 0 and 1 select the program's own
    // classes, 2 falls through to the standard runtime_error.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("report");
    QTest::newRow("own failure") << 0 << "Exception: Cannot create  /q/backup";
    QTest::newRow("table failure") << 1 << "EDatabaseError: maindb: Field 'X' not found";
    QTest::newRow("other failure") << 2 << "Exception: disk full";
}

void TmainfrmTest::startupFailureIsReportedAndTheWindowStillOpens() {
    QFETCH(int, kind);
    QFETCH(QString, report);
    quorvel::widgets::RecordingDesktopServices services;
    Tmainfrm window(folder_->path() + "/", services, [&](Tmainfrm& w) {
        w.setLogOnName("ann");
        if (kind == 0) {
            throw quorvel::Exception("Cannot create  /q/backup");
        } else if (kind == 1) {
            throw quorvel::EDatabaseError("maindb: Field 'X' not found");
        }
        throw std::runtime_error("disk full");
    });
    QCOMPARE(services.calls().size(), 1);
    QCOMPARE(services.calls().front().name, QString("showError"));
    QCOMPARE(services.calls().front().arguments.last(), report);
    QCOMPARE(window.logOnName(), QString("ann"));
    QCOMPARE(window.windowTitle(), QString("Quorvel"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

void TmainfrmTest::panelsCanBeSizedHiddenAndShown() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->setLeftPanelWidth(250);
    window_->setLowerPanelHeight(280);
    // A new size may take effect only when events are processed, so both values are polled.
    QTRY_COMPARE(window_->leftPanelWidth(), 250);
    QTRY_COMPARE(window_->lowerPanelHeight(), 280);

    window_->setLowerPanelShown(false);
    // The flag must change at once, without waiting for events; the panel's return to the screen
    // further down is polled.
    QVERIFY(!window_->lowerPanelShown());
    QVERIFY(!window_->subpanel->isVisible());
    QVERIFY(window_->mainpanel->isVisible());
    window_->setLowerPanelShown(true);
    QVERIFY(window_->lowerPanelShown());
    QTRY_VERIFY(window_->subpanel->isVisible());

    // Widening the window gives the room to the centre, not to the left panel.
    window_->resize(window_->width() + 100, window_->height() + 100);
    // Waiting for the bar to reach the new width makes sure that the layout has run. Otherwise the
    // two comparisons below could pass on the old sizes.
    QTRY_COMPARE(window_->btn_panel->width(), window_->width());
    QCOMPARE(window_->leftPanelWidth(), 250);
    QCOMPARE(window_->lowerPanelHeight(), 280);
}

void TmainfrmTest::exitClosesTheWindow() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTest::mouseClick(window_->btn_exit, Qt::LeftButton);
    QTRY_VERIFY(!window_->isVisible());
}

QTEST_MAIN(TmainfrmTest)
#include "tmainfrm_qtest.moc"
