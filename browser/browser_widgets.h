#pragma once

class QAbstractButton;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QTableView;
class QWidget;

namespace quorvel::browser {

// The main window's controls that the issue browser drives, handed over by the
// window that owns them (the browser never owns a control).
struct BrowserWidgets {
    QWidget* window = nullptr;  // parent of the open dialog

    QAbstractButton* btn_open = nullptr;
    QAbstractButton* btn_subtable = nullptr;

    QListWidget* lb_projects = nullptr;

    QComboBox* fieldlist = nullptr;
    QComboBox* filtervalue = nullptr;
    QAbstractButton* filterbtn = nullptr;
    QAbstractButton* PicButton1 = nullptr;

    QAbstractButton* main_btn_add = nullptr;
    QAbstractButton* main_btn_edit = nullptr;
    QAbstractButton* main_btn_delete = nullptr;
    QAbstractButton* main_btn_attach = nullptr;
    QAbstractButton* main_btn_link = nullptr;
    QAbstractButton* subisbtn = nullptr;
    QTableView* maingrid = nullptr;
    QListWidget* main_disp = nullptr;
    QLineEdit* dblocation = nullptr;

    QWidget* subpanel = nullptr;  // the lower panel; hiding it hides its splitter handle
    QAbstractButton* sub_btn_add = nullptr;
    QAbstractButton* sub_btn_edit = nullptr;
    QAbstractButton* sub_btn_delete = nullptr;
    QAbstractButton* sub_btn_attach = nullptr;
    QAbstractButton* sub_btn_link = nullptr;
    QAbstractButton* nofilterbtn = nullptr;
    QTableView* subgrid = nullptr;
    QListWidget* sub_disp = nullptr;
    QLineEdit* subdblocation = nullptr;

    QLabel* mainPosition = nullptr;  // status bar panel 2
    QLabel* subPosition = nullptr;   // status bar panel 4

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
};

}  // namespace quorvel::browser
