#include "app/tmainfrm.h"

#include "app/app_resources.h"
#include "app/bar_button.h"
#include "app/button_bar.h"
#include "app/detail_lines.h"
#include "app/reminders.h"
#include "app/shutdown.h"
#include "app/window_messages.h"
#include "browser/enter_takes_completion.h"
#include "browser/find_bar.h"
#include "browser/grid_command_keys.h"
#include "browser/issue_browser.h"
#include "browser/issue_grid.h"
#include "browser/tab_order.h"
#include "editors/tmainissuefrm.h"
#include "editors/tsubissuefrm.h"
#include "links/grid_setup.h"
#include "links/outside_links.h"
#include "links/tdatasetexport.h"
#include "settings/tsettingfrm.h"
#include "store/program_texts.h"
#include "store/settings_file.h"
#include "translation/following_texts.h"
#include "translation/qt_form_translator.h"
#include "translation/tlangcore.h"
#include "widgets/form_builder.h"
#include "widgets/guarded.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <initializer_list>

namespace quorvel::app {

namespace {

using widgets::menuEntry;
using widgets::menuSeparator;
using widgets::named;

constexpr int kDesignLeft = 211;
constexpr int kDesignTop = 62;
constexpr int kDesignWidth = 987;
constexpr int kDesignHeight = 701;
constexpr int kDesignLeftPanelWidth = 200;
constexpr int kDesignLowerPanelHeight = 280;
constexpr int kIconButtonSize = 30;
constexpr int kIconSize = 22;
constexpr int kIconButtonSpacing = 2;
constexpr int kStatusPanelPadding = 2;
// The room a group box leaves around its controls, below its title: less than
// the desktop's own, so that the window's smallest size fits a small screen.
constexpr int kGroupMargin = 6;
constexpr int kGroupTopMargin = 4;
// The narrowest the filter panel's boxes get, so that a column name and a
// value stay readable.
constexpr int kColumnChooserWidth = 120;
constexpr int kFilterValueWidth = 160;
// The languages folder the window's translation manager is designed with;
// the start-up sequence points it at the program folder's one.
constexpr char kDesignLangsDir[] = "./Language/";

// The filter box is filled from this array in order, so an index in the box is also an index here.
const char* const kFilterColumns[] = {"VERSION",  "COMPONENT", "SUBJECT",  "DETAILS",
                                      "CATEGORY", "PRIORITY",  "SEVERITY", "REPORTEDBY",
                                      "ASSIGNED", "AVAILABLE", "RESULT",   "STATUS"};

// The width is a minimum, not a fixed size; a panel that is not raised is drawn sunken.
struct StatusPanelDesign {
    const char* text;
    int width;
    bool centred;
    bool raised;
};
// The array takes its size from the browser's panel count. Too many rows do not compile, while a
// higher count would add panels with no text and a width of 0, so both have to change together.
const StatusPanelDesign kStatusPanels[browser::BrowserWidgets::kStatusPanelCount] = {
    {"MAIN", 50, true, true}, {"", 100, true, false}, {"SUB", 50, true, true},
    {"", 100, true, false},   {"", 50, false, false},
};

QPushButton* textButton(const char* name, const char* caption, QWidget* parent) {
    return named(new QPushButton(QString::fromUtf8(caption), parent), name);
}

// Returned as a plain QPushButton, so the rest of the window needs to know nothing of the bar's
// own button class.
QPushButton* barButton(const char* name, const char* caption, QWidget* parent) {
    return named(new BarButton(QString::fromUtf8(caption), parent), name);
}

// A square button of the grids' button columns. The icon comes from the
// desktop's theme when it has one, else from the pictures shipped with the
// program, so the buttons never stand empty.
QToolButton* iconButton(const char* name, const char* themeIcon, const char* shippedIcon,
                        const char* hint, QWidget* parent) {
    auto* button = named(new QToolButton(parent), name);
    // "add" becomes ":/icons/add.png", a path that resolves only after the constructor has called
    // ensureAppResources.
    const QIcon shipped(QStringLiteral(":/icons/%1.png").arg(QLatin1String(shippedIcon)));
    button->setIcon(QIcon::fromTheme(QLatin1String(themeIcon), shipped));
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setFixedSize(kIconButtonSize, kIconButtonSize);
    button->setToolTip(QString::fromUtf8(hint));
    // The button shows no text, so without this a screen reader would have no name to read.
    button->setAccessibleName(QString::fromUtf8(hint));
    button->setAutoRaise(false);
    return button;
}

QListWidget* detailLines(const char* name, QWidget* parent) {
    auto* list = named(new QListWidget(parent), name);
    // Room for exactly two lines: the subject and the details of the clicked
    // record.
    const int lineHeight = list->fontMetrics().lineSpacing() + 4;
    list->setFixedHeight(2 * lineHeight + 2 * list->frameWidth() + 2);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    showDetailLinesWhole(*list);
    return list;
}

QLineEdit* pathBox(const char* name, QWidget* parent) {
    auto* box = named(new QLineEdit(parent), name);
    // Read-only rather than disabled, so the path can still be selected and copied.
    box->setReadOnly(true);
    return box;
}

QTableView* issueGrid(const char* name, QWidget* parent) {
    // An issue grid, so screen readers are told of the whole table, not of
    // the window of rows the grid holds.
    auto* grid = named(new browser::IssueGrid(parent), name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The arrow keys move between the cells; Tab leaves for the next control.
    grid->setTabKeyNavigation(false);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().lineSpacing() + 6);
    return grid;
}

void setGroupMargins(QLayout* layout) {
    layout->setContentsMargins(kGroupMargin, kGroupTopMargin, kGroupMargin, kGroupMargin);
}

// A grid with its detail lines and path box under it; screen readers name
// all three by the group that holds them.
QVBoxLayout* gridColumn(QGroupBox* group, QTableView* grid, QListWidget* details, QLineEdit* path) {
    // Created without a parent; the caller adds it to a layout, which takes ownership.
    auto* column = new QVBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{grid, details, path}) {
        widget->setAccessibleName(group->title());
    }
    // Only the grid stretches, so extra height goes to the records and not to the lines below
    // them.
    column->addWidget(grid, 1);
    column->addWidget(details);
    column->addWidget(path);
    return column;
}

}  // namespace

}  // namespace quorvel::app

using namespace quorvel;
using namespace quorvel::app;

Tmainfrm::Tmainfrm(const QString& programFolder, widgets::DesktopServices& services,
                   StartupSequence startupSequence, QWidget* parent)
    : QMainWindow(parent), programFolder_(programFolder), services_(services) {
    ensureAppResources();
    setObjectName(QStringLiteral("mainfrm"));
    setWindowTitle(QStringLiteral("Quorvel"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/quorvel.png")));

    auto* central = new QWidget(this);
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    setCentralWidget(central);

    buildButtonBar();
    centralLayout->addWidget(btn_panel);

    leftsplitter = named(new QSplitter(Qt::Horizontal, central), "leftsplitter");
    leftsplitter->setChildrenCollapsible(false);
    centralLayout->addWidget(leftsplitter, 1);

    buildLeftPanel();
    splitter = named(new QSplitter(Qt::Vertical, leftsplitter), "splitter");
    splitter->setChildrenCollapsible(false);
    buildMainPanel();
    buildSubPanel();
    leftsplitter->addWidget(leftpanel);
    leftsplitter->addWidget(splitter);
    leftsplitter->setStretchFactor(0, 0);
    leftsplitter->setStretchFactor(1, 1);
    splitter->addWidget(mainpanel);
    splitter->addWidget(subpanel);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);

    buildStatusBar();
    buildContextMenus();

    messages = untranslatedMessages();

    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        button->setCursor(Qt::PointingHandCursor);
    }

    setGeometry(kDesignLeft, kDesignTop, kDesignWidth, kDesignHeight);
    setLeftPanelWidth(kDesignLeftPanelWidth);
    setLowerPanelHeight(kDesignLowerPanelHeight);

    // Loaded: the manager takes its design values, then the window is
    // translated into the language the program started with.
    if (translation::GetLangCore() != nullptr) {
        lngmanager.SetLangsDir(QString::fromLatin1(kDesignLangsDir));
    }
    lngmanager.SetTranslateResourceStrings(false);
    translation::attachTranslator(*this, lngmanager);

    settingsFile_ =
        std::make_unique<store::SettingsFile>(store::SettingsFile::inProgramFolder(programFolder_));
    createIssueBrowser();
    createExports();
    createLinks();
    connectKeys();
    createReminders();
    // Close and Exit save the session even after a failed start-up.
    new Shutdown(*this, *browser_);
    runStartupSequence(startupSequence);
}

// Defined here, where the includes make the types held by the unique_ptr members complete;
// deleting them requires that.
Tmainfrm::~Tmainfrm() = default;

QString Tmainfrm::versionText() {
    return QStringLiteral("v2.5");
}

void Tmainfrm::buildButtonBar() {
    btn_panel = named(new ButtonBar(centralWidget()), "btn_panel");
    btn_open = barButton("btn_open", "Open Database", btn_panel);
    btn_subtable = barButton("btn_subtable", "Hide / Unhide SUB table", btn_panel);
    btn_settings = barButton("btn_settings", "Settings", btn_panel);
    btn_about = barButton("btn_about", "About", btn_panel);
    web_btn = barButton("web_btn", "Website", btn_panel);
    emailbtn = barButton("emailbtn", "Email", btn_panel);
    btn_exit = barButton("btn_exit", "Exit", btn_panel);
    for (QPushButton* button :
         {btn_open, btn_subtable, btn_settings, btn_about, web_btn, emailbtn, btn_exit}) {
        btn_panel->addButton(button);
    }

    connect(btn_settings, &QPushButton::clicked, this, [this] {
        widgets::guarded(services_, this, [this] {
            if (settingsDialog_ != nullptr) {
                settingsDialog_->exec();
            }
        });
    });
}

void Tmainfrm::buildLeftPanel() {
    leftpanel = named(new QWidget(leftsplitter), "leftpanel");
    auto* layout = new QVBoxLayout(leftpanel);
    layout->setContentsMargins(4, 4, 0, 4);

    productsgroup = named(new QGroupBox(QStringLiteral("PRODUCTS"), leftpanel), "productsgroup");
    lb_projects = named(new QListWidget(productsgroup), "lb_projects");
    lb_projects->setAccessibleName(productsgroup->title());
    auto* productsLayout = new QVBoxLayout(productsgroup);
    setGroupMargins(productsLayout);
    productsLayout->addWidget(lb_projects);
    layout->addWidget(productsgroup, 1);

    updategroup = named(new QGroupBox(QStringLiteral("Online Update"), leftpanel), "updategroup");
    updatebtn = textButton("updatebtn", "Check for updates", updategroup);
    serverlist = named(new QListWidget(updategroup), "serverlist");
    serverlist->setAccessibleName(updategroup->title());
    serverlist->hide();
    auto* updateLayout = new QVBoxLayout(updategroup);
    setGroupMargins(updateLayout);
    updateLayout->addWidget(updatebtn);
    updateLayout->addWidget(serverlist);
    layout->addWidget(updategroup, 0);
}

void Tmainfrm::buildMainPanel() {
    mainpanel = named(new QWidget(splitter), "mainpanel");
    auto* panelLayout = new QVBoxLayout(mainpanel);
    panelLayout->setContentsMargins(4, 4, 4, 0);
    maingroup = named(new QGroupBox(QStringLiteral("MAIN ISSUES"), mainpanel), "maingroup");
    panelLayout->addWidget(maingroup);
    auto* groupLayout = new QVBoxLayout(maingroup);
    setGroupMargins(groupLayout);

    filterpanel = named(new QWidget(maingroup), "filterpanel");
    auto* filterLayout = new QGridLayout(filterpanel);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    fieldlbl = named(new QLabel(QStringLiteral("Filtered column"), filterpanel), "fieldlbl");
    valuelbl = named(new QLabel(QStringLiteral("Filter parameter"), filterpanel), "valuelbl");
    // Captions may come from a language file: shown as written, never as markup.
    fieldlbl->setTextFormat(Qt::PlainText);
    valuelbl->setTextFormat(Qt::PlainText);
    fieldlist = named(new QComboBox(filterpanel), "fieldlist");
    for (const char* column : kFilterColumns) {
        fieldlist->addItem(QString::fromLatin1(column));
    }
    fieldlist->setEditable(false);
    fieldlist->setCurrentIndex(-1);
    fieldlist->setAccessibleName(fieldlbl->text());
    fieldlbl->setBuddy(fieldlist);
    filtervalue = named(new QComboBox(filterpanel), "filtervalue");
    filtervalue->setEditable(true);
    filtervalue->setInsertPolicy(QComboBox::NoInsert);
    filtervalue->setAccessibleName(valuelbl->text());
    valuelbl->setBuddy(filtervalue);
    filterbtn = textButton("filterbtn", "Filter", filterpanel);
    PicButton1 = textButton("PicButton1", "Disable Filter", filterpanel);
    filterLayout->addWidget(fieldlbl, 0, 0);
    filterLayout->addWidget(valuelbl, 0, 1);
    filterLayout->addWidget(fieldlist, 1, 0);
    filterLayout->addWidget(filtervalue, 1, 1);
    filterLayout->addWidget(filterbtn, 1, 2);
    filterLayout->addWidget(PicButton1, 1, 3);
    // The design widths are floors of the columns, not of the controls: a
    // longer entry or caption (a translated one) widens its control instead
    // of being cut when the window is made small.
    filterLayout->setColumnMinimumWidth(0, kColumnChooserWidth);
    filterLayout->setColumnMinimumWidth(1, kFilterValueWidth);
    filterLayout->setColumnMinimumWidth(2, 100);
    filterLayout->setColumnMinimumWidth(3, 110);
    filterLayout->setColumnStretch(4, 1);
    groupLayout->addWidget(filterpanel);

    auto* body = new QHBoxLayout;
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(kIconButtonSpacing);
    main_btn_add = iconButton("main_btn_add", "list-add", "add", "Add", maingroup);
    main_btn_edit = iconButton("main_btn_edit", "document-edit", "edit", "Edit", maingroup);
    main_btn_delete = iconButton("main_btn_delete", "edit-delete", "delete", "Delete", maingroup);
    main_btn_attach =
        iconButton("main_btn_attach", "mail-attachment", "attach", "Open attachment", maingroup);
    main_btn_link =
        iconButton("main_btn_link", "applications-internet", "link", "Open link", maingroup);
    subisbtn = iconButton("subisbtn", "go-down", "subissues", "Show sub-issues", maingroup);
    for (QToolButton* button :
         {main_btn_add, main_btn_edit, main_btn_delete, main_btn_attach, main_btn_link, subisbtn}) {
        button->setEnabled(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    body->addLayout(buttons);

    maingrid = issueGrid("maingrid", maingroup);
    main_disp = detailLines("main_disp", maingroup);
    dblocation = pathBox("dblocation", maingroup);
    QVBoxLayout* column = gridColumn(maingroup, maingrid, main_disp, dblocation);
    // The quick search's bar, hidden until Ctrl+F, right above the grid it
    // narrows.
    findbar = new browser::FindBar(maingroup);
    column->insertWidget(0, findbar);
    body->addLayout(column, 1);
    groupLayout->addLayout(body, 1);
}

void Tmainfrm::buildSubPanel() {
    subpanel = named(new QWidget(splitter), "subpanel");
    auto* panelLayout = new QVBoxLayout(subpanel);
    panelLayout->setContentsMargins(4, 0, 4, 4);
    subgroup = named(new QGroupBox(QStringLiteral("SUB_ISSUES"), subpanel), "subgroup");
    panelLayout->addWidget(subgroup);

    auto* body = new QHBoxLayout(subgroup);
    setGroupMargins(body);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(kIconButtonSpacing);
    sub_btn_add = iconButton("sub_btn_add", "list-add", "add", "Add", subgroup);
    sub_btn_edit = iconButton("sub_btn_edit", "document-edit", "edit", "Edit", subgroup);
    sub_btn_delete = iconButton("sub_btn_delete", "edit-delete", "delete", "Delete", subgroup);
    sub_btn_attach =
        iconButton("sub_btn_attach", "mail-attachment", "attach", "Open attachment", subgroup);
    sub_btn_link =
        iconButton("sub_btn_link", "applications-internet", "link", "Open link", subgroup);
    nofilterbtn = iconButton("nofilterbtn", "view-list-details", "allsubissues",
                             "Show all sub-issues", subgroup);
    for (QToolButton* button :
         {sub_btn_add, sub_btn_edit, sub_btn_delete, sub_btn_attach, sub_btn_link}) {
        button->setEnabled(false);
        buttons->addWidget(button);
    }
    buttons->addWidget(nofilterbtn);
    buttons->addStretch(1);
    body->addLayout(buttons);

    subgrid = issueGrid("subgrid", subgroup);
    sub_disp = detailLines("sub_disp", subgroup);
    subdblocation = pathBox("subdblocation", subgroup);
    body->addLayout(gridColumn(subgroup, subgrid, sub_disp, subdblocation), 1);
}

void Tmainfrm::buildStatusBar() {
    sb_panel = named(new QStatusBar(this), "sb_panel");
    sb_panel->setSizeGripEnabled(true);
    setStatusBar(sb_panel);
    for (int i = 0; i < kStatusPanelCount; ++i) {
        const StatusPanelDesign& design = kStatusPanels[i];
        auto* panel = new QLabel(QString::fromLatin1(design.text), sb_panel);
        // A language file may give a panel its text: shown as written.
        panel->setTextFormat(Qt::PlainText);
        panel->setObjectName(QStringLiteral("sb_panel_%1").arg(i + 1));
        panel->setFrameStyle(QFrame::Panel | (design.raised ? QFrame::Raised : QFrame::Sunken));
        // A little air between a caption and the panel's frame.
        panel->setMargin(kStatusPanelPadding);
        if (design.centred) {
            panel->setAlignment(Qt::AlignCenter);
        }
        const bool last = i == kStatusPanelCount - 1;
        if (last) {
            // The last panel holds the program folder; like the desktop's
            // status bars it takes the rest of the bar instead of cutting the
            // path after its design width.
            panel->setMinimumWidth(design.width);
            sb_panel->addPermanentWidget(panel, 1);
        } else {
            // The design width, widened when a caption (a translated one, or
            // a long record position) needs more: a panel never cuts its text.
            panel->setMinimumWidth(design.width);
            panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            sb_panel->addPermanentWidget(panel, 0);
        }
        statusPanels[i] = panel;
    }
}

void Tmainfrm::buildContextMenus() {
    // The separators are numbered on through both menus, N1 to N4 here and N5 to N8 in the sub
    // menu, which keeps their object names distinct within the window.
    mainpopup = named(new QMenu(this), "mainpopup");
    Add1 = menuEntry(mainpopup, "Add1", "Add");
    Edit1 = menuEntry(mainpopup, "Edit1", "Edit");
    menuSeparator(mainpopup, "N1");
    Delete1 = menuEntry(mainpopup, "Delete1", "Delete");
    menuSeparator(mainpopup, "N2");
    Openattachment1 = menuEntry(mainpopup, "Openattachment1", "Open attachment");
    menuSeparator(mainpopup, "N3");
    TableSetup1 = menuEntry(mainpopup, "TableSetup1", "Table Setup");
    menuSeparator(mainpopup, "N4");
    Export1 = menuEntry(mainpopup, "Export1", "Export");

    subpopup = named(new QMenu(this), "subpopup");
    Add2 = menuEntry(subpopup, "Add2", "Add");
    Edit2 = menuEntry(subpopup, "Edit2", "Edit");
    menuSeparator(subpopup, "N5");
    Delete2 = menuEntry(subpopup, "Delete2", "Delete");
    menuSeparator(subpopup, "N6");
    Openattachment2 = menuEntry(subpopup, "Openattachment2", "Open attachment");
    menuSeparator(subpopup, "N7");
    TableSetup2 = menuEntry(subpopup, "TableSetup2", "Table Setup");
    menuSeparator(subpopup, "N8");
    Export2 = menuEntry(subpopup, "Export2", "Export");

    // For a scrolling view the signal gives the position inside the viewport. Mapping it from the
    // grid itself would shift the menu by the size of the headers.
    connect(maingrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mainpopup->popup(maingrid->viewport()->mapToGlobal(at)); });
    connect(subgrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { subpopup->popup(subgrid->viewport()->mapToGlobal(at)); });
}

void Tmainfrm::runStartupSequence(const StartupSequence& startupSequence) {
    if (!startupSequence) {
        return;
    }
    widgets::guarded(services_, this, [&] { startupSequence(*this); });
}

void Tmainfrm::attachDialogs(editors::Tmainissuefrm* mainIssueEditor,
                             editors::Tsubissuefrm* subIssueEditor,
                             settings::Tsettingfrm* settingsDialog) {
    mainIssueEditor_ = mainIssueEditor;
    subIssueEditor_ = subIssueEditor;
    settingsDialog_ = settingsDialog;
    // The browser takes its detail captions from the editors' labels; a missing editor passes null
    // for both of its labels.
    browser_->setDetailCaptions(mainIssueEditor ? mainIssueEditor->subjectlbl : nullptr,
                                mainIssueEditor ? mainIssueEditor->detailslbl : nullptr,
                                subIssueEditor ? subIssueEditor->subjectlbl : nullptr,
                                subIssueEditor ? subIssueEditor->detailslbl : nullptr);
}

void Tmainfrm::createIssueBrowser() {
    browser_ = std::make_unique<browser::IssueBrowser>(*this, *this, programFolder_, *settingsFile_,
                                                       services_);
    browser_->setFindBar(*findbar);
    // The find bar's texts follow the language the window is shown in.
    translation::showFollowingLanguage(*findbar->searchBox(), "accessibleName",
                                       store::texts::kSearchIssues);
    translation::showFollowingLanguage(*findbar->searchBox(), "placeholderText",
                                       store::texts::kSearchIssues);
    translation::showFollowingLanguage(*findbar->allProductsBox(), "text",
                                       store::texts::kSearchAllProducts);
    translation::showFollowingLanguage(*findbar->closeButton(), "text", store::texts::kCloseSearch);
    translation::showFollowingLanguage(*findbar, "countFormat", store::texts::kSearchCount);
}

void Tmainfrm::createExports() {
    const auto codePage = [this] { return browser_->codec().codePage(); };
    const widgets::FailureSink report = widgets::errorDisplay(services_, this);
    // Both grids' save dialogs start where the last export went, at first in
    // the user's documents folder: documents are the user's, not the program's.
    const auto folder = std::make_shared<QString>(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // A written document is told where the bar's messages stand.
    QLabel* written = translation::addStatusMessage(*sb_panel, "sb_exportmessage",
                                                    store::texts::kExportMessageName);
    const auto tell = [written](const QString& message) {
        written->setText(message);
        written->setVisible(!message.isEmpty());
    };
    mainexport = new TDataSetExport(browser_->mainTable(), codePage, folder, services_, this);
    mainexport->setObjectName(QStringLiteral("mainexport"));
    mainexport->setFailureReport(report);
    mainexport->setWrittenReport(tell);
    subexport = new TDataSetExport(browser_->subTable(), codePage, folder, services_, this);
    subexport->setObjectName(QStringLiteral("subexport"));
    subexport->setFailureReport(report);
    subexport->setWrittenReport(tell);
    connect(Export1, &QAction::triggered, this, [this] { mainexport->execute(); });
    connect(Export2, &QAction::triggered, this, [this] { subexport->execute(); });
}

void Tmainfrm::createLinks() {
    const widgets::FailureSink report = widgets::errorDisplay(services_, this);
    gridSetup_ = std::make_unique<links::GridSetup>(
        *this, *sb_panel, links::GridSetup::Grid{maingrid, &browser_->mainModel()},
        links::GridSetup::Grid{subgrid, &browser_->subModel()}, programFolder_, services_);
    browser_->setLayoutLoader(
        [this](QTableView& grid, const QString& file) { gridSetup_->loadLayout(grid, file); });
    connect(TableSetup1, &QAction::triggered, this,
            [this, report] { widgets::guarded(report, [this] { gridSetup_->setUpMainGrid(); }); });
    connect(TableSetup2, &QAction::triggered, this,
            [this, report] { widgets::guarded(report, [this] { gridSetup_->setUpSubGrid(); }); });

    links::LinkControls controls;
    controls.window = this;
    controls.btn_about = btn_about;
    controls.web_btn = web_btn;
    controls.emailbtn = emailbtn;
    controls.updatebtn = updatebtn;
    controls.serverlist = serverlist;
    outsideLinks_ =
        new links::OutsideLinks(controls, *settingsFile_, services_, versionText(), report, this);
}

void Tmainfrm::connectKeys() {
    // In a grid, Insert, Enter or F2, and Delete press its side's Add, Edit
    // and Delete buttons: the command runs as the mouse runs it.
    browser::letKeysPressGridButtons(*maingrid, {main_btn_add, main_btn_edit, main_btn_delete});
    browser::letKeysPressGridButtons(*subgrid, {sub_btn_add, sub_btn_edit, sub_btn_delete});
    // Enter in the filter value filters, as the Filter button does, also
    // when it takes a completion of the typed text.
    browser::letEnterTakeCompletion(*filtervalue);
    connect(filtervalue->lineEdit(), &QLineEdit::returnPressed, filterbtn, [this] {
        if (filterbtn->isEnabled()) {
            filterbtn->click();
        }
    });
    // Tab from the bar's buttons down the window: the products, the filter
    // panel, the main issues and their buttons, then the sub-issues.
    browser::setTabOrderFromLayout(*this);
}

void Tmainfrm::createReminders() {
    reminders_ = std::make_unique<Reminders>(*this);
}

bool Tmainfrm::lowerPanelShown() const {
    // isHidden looks at the panel's own flag. isVisible would be false for as long as the window
    // itself is not shown, as during start-up.
    return !subpanel->isHidden();
}

void Tmainfrm::setLowerPanelShown(bool shown) {
    // Hiding a splitter's widget hides its handle with it.
    subpanel->setVisible(shown);
}

int Tmainfrm::lowerPanelHeight() const {
    // The height the panel has now, which can differ from the last one requested once the splitter
    // has fitted its panes.
    return subpanel->height();
}

// A panel size is kept between 0 and the window's own size before any sum:
// it comes from the settings file, which may hold any 32-bit number. The
// splitter then gives each panel at least its minimum.
void Tmainfrm::setLowerPanelHeight(int height) {
    const int lower = std::clamp(height, 0, std::max(this->height(), 0));
    const int total =
        splitter->height() > 0 ? splitter->height() : mainpanel->sizeHint().height() + lower;
    splitter->setSizes({std::max(0, total - lower), lower});
}

int Tmainfrm::leftPanelWidth() const {
    return leftpanel->width();
}

void Tmainfrm::setLeftPanelWidth(int width) {
    const int left = std::clamp(width, 0, std::max(this->width(), 0));
    const int total = leftsplitter->width() > 0 ? leftsplitter->width() : left + 600;
    leftsplitter->setSizes({left, std::max(0, total - left)});
}
