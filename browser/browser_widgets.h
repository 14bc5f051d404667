#pragma once

#include <array>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;

namespace quorvel::browser {

// The status bar's panels, numbered from 1 as the window lays them out.
enum StatusPanel : int {
    kMainCaptionPanel = 1,  // "MAIN"
    kMainPositionPanel,     // the main table's record position
    kSubCaptionPanel,       // "SUB"
    kSubPositionPanel,      // the sub table's record position
    kProgramFolderPanel,    // the program folder
};

// The main window's controls that the issue browser drives, declared once: the
// main window holds them as its own members (it derives from this struct) and
// hands the same struct to the browser, which never owns a control. Members
// carry the names the rest of the program and the language files know.
struct BrowserWidgets {
    static constexpr int kStatusPanelCount = kProgramFolderPanel;

    QPushButton* btn_open = nullptr;
    QPushButton* btn_subtable = nullptr;

    QListWidget* lb_projects = nullptr;

    // The column filter above the main grid.
    QComboBox* fieldlist = nullptr;
    QComboBox* filtervalue = nullptr;
    QPushButton* filterbtn = nullptr;
    QPushButton* PicButton1 = nullptr;

    // The main side.
    QToolButton* main_btn_add = nullptr;
    QToolButton* main_btn_edit = nullptr;
    QToolButton* main_btn_delete = nullptr;
    QToolButton* main_btn_attach = nullptr;
    QToolButton* main_btn_link = nullptr;
    QToolButton* subisbtn = nullptr;
    QTableView* maingrid = nullptr;
    QListWidget* main_disp = nullptr;
    QLineEdit* dblocation = nullptr;

    // The lower panel and its sub side; hiding the panel hides its splitter handle.
    QWidget* subpanel = nullptr;
    QToolButton* sub_btn_add = nullptr;
    QToolButton* sub_btn_edit = nullptr;
    QToolButton* sub_btn_delete = nullptr;
    QToolButton* sub_btn_attach = nullptr;
    QToolButton* sub_btn_link = nullptr;
    QToolButton* nofilterbtn = nullptr;
    QTableView* subgrid = nullptr;
    QListWidget* sub_disp = nullptr;
    QLineEdit* subdblocation = nullptr;

    // Context menus of the two grids.
    QMenu* mainpopup = nullptr;
    QAction* Add1 = nullptr;
    QAction* Edit1 = nullptr;
    QAction* Delete1 = nullptr;
    QAction* Openattachment1 = nullptr;
    QAction* TableSetup1 = nullptr;
    QAction* Export1 = nullptr;
    QMenu* subpopup = nullptr;
    QAction* Add2 = nullptr;
    QAction* Edit2 = nullptr;
    QAction* Delete2 = nullptr;
    QAction* Openattachment2 = nullptr;
    QAction* TableSetup2 = nullptr;
    QAction* Export2 = nullptr;

    // Panel `index` (a StatusPanel, 1..kStatusPanelCount); nullptr outside.
    QLabel* statusPanel(int index) const {
        return index >= 1 && index <= kStatusPanelCount ? statusPanels[index - 1] : nullptr;
    }
    std::array<QLabel*, kStatusPanelCount> statusPanels{};
};

}  // namespace quorvel::browser
