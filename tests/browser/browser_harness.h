#pragma once

// A bare window with the controls the issue browser drives, the browser
// itself, a settings file in a temporary program folder and recording desktop
// services, so the handlers can be run and their effects read.

#include "browser/issue_browser.h"
#include "store/recording_desktop_services.h"
#include "store/settings_file.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace quorvel::browser::testing {

class BrowserHarness {
  public:
    explicit BrowserHarness(const QString& programFolder)
        : programFolder(programFolder), settings(programFolder + "Quorvel.ini") {
        auto* layout = new QVBoxLayout(&window);
        const auto button = [&](const char* name) {
            auto* b = new QPushButton(QString::fromLatin1(name), &window);
            b->setObjectName(QString::fromLatin1(name));
            layout->addWidget(b);
            return b;
        };
        w.window = &window;
        w.btn_open = button("btn_open");
        w.btn_subtable = button("btn_subtable");
        w.lb_projects = new QListWidget(&window);
        w.fieldlist = new QComboBox(&window);
        w.fieldlist->addItems({"VERSION", "COMPONENT", "SUBJECT", "DETAILS", "CATEGORY", "PRIORITY",
                               "SEVERITY", "REPORTEDBY", "ASSIGNED", "AVAILABLE", "RESULT",
                               "STATUS"});
        w.fieldlist->setCurrentIndex(-1);
        w.filtervalue = new QComboBox(&window);
        w.filtervalue->setEditable(true);
        w.filtervalue->setInsertPolicy(QComboBox::NoInsert);
        w.filterbtn = button("filterbtn");
        w.PicButton1 = button("PicButton1");
        w.main_btn_add = button("main_btn_add");
        w.main_btn_edit = button("main_btn_edit");
        w.main_btn_delete = button("main_btn_delete");
        w.main_btn_attach = button("main_btn_attach");
        w.main_btn_link = button("main_btn_link");
        w.subisbtn = button("subisbtn");
        w.maingrid = new QTableView(&window);
        w.main_disp = new QListWidget(&window);
        w.dblocation = new QLineEdit(&window);
        w.subpanel = new QWidget(&window);
        auto* subLayout = new QVBoxLayout(w.subpanel);
        const auto subButton = [&](const char* name) {
            auto* b = new QPushButton(QString::fromLatin1(name), w.subpanel);
            subLayout->addWidget(b);
            return b;
        };
        w.sub_btn_add = subButton("sub_btn_add");
        w.sub_btn_edit = subButton("sub_btn_edit");
        w.sub_btn_delete = subButton("sub_btn_delete");
        w.sub_btn_attach = subButton("sub_btn_attach");
        w.sub_btn_link = subButton("sub_btn_link");
        w.nofilterbtn = subButton("nofilterbtn");
        w.subgrid = new QTableView(w.subpanel);
        w.sub_disp = new QListWidget(w.subpanel);
        w.subdblocation = new QLineEdit(w.subpanel);
        w.mainPosition = new QLabel(&window);
        w.subPosition = new QLabel(&window);
        for (QWidget* widget : std::initializer_list<QWidget*>{
                 w.lb_projects, w.fieldlist, w.filtervalue, w.maingrid, w.main_disp, w.dblocation,
                 w.subpanel, w.mainPosition, w.subPosition}) {
            layout->addWidget(widget);
        }
        subLayout->addWidget(w.subgrid);
        const auto menu = [&](QAction*& add, QAction*& edit, QAction*& remove, QAction*& attachment,
                              QAction*& setup, QAction*& exporter) {
            auto* m = new QMenu(&window);
            add = m->addAction("Add");
            edit = m->addAction("Edit");
            remove = m->addAction("Delete");
            attachment = m->addAction("Open attachment");
            setup = m->addAction("Table Setup");
            exporter = m->addAction("Export");
            return m;
        };
        w.mainpopup = menu(w.Add1, w.Edit1, w.Delete1, w.Openattachment1, w.TableSetup1, w.Export1);
        w.subpopup = menu(w.Add2, w.Edit2, w.Delete2, w.Openattachment2, w.TableSetup2, w.Export2);
        for (QAbstractButton* b :
             {w.main_btn_add, w.main_btn_edit, w.main_btn_delete, w.main_btn_attach,
              w.main_btn_link, w.subisbtn, w.sub_btn_add, w.sub_btn_edit, w.sub_btn_delete,
              w.sub_btn_attach, w.sub_btn_link}) {
            b->setEnabled(false);
        }
        browser = std::make_unique<IssueBrowser>(w, programFolder, settings, services);
    }

    ~BrowserHarness() { browser.reset(); }

    QStringList products() const {
        QStringList texts;
        for (int i = 0; i < w.lb_projects->count(); ++i) {
            texts << w.lb_projects->item(i)->text();
        }
        return texts;
    }

    QStringList values() const {
        QStringList texts;
        for (int i = 0; i < w.filtervalue->count(); ++i) {
            texts << w.filtervalue->itemText(i);
        }
        return texts;
    }

    QStringList lines(QListWidget* list) const {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            texts << list->item(i)->text();
        }
        return texts;
    }

    // The ISSUEIDs (or another column) the grid shows, top to bottom.
    static QStringList column(const QTableView* grid, int field) {
        QStringList texts;
        const QAbstractItemModel* model = grid->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            texts << model->index(row, field).data().toString();
        }
        return texts;
    }

    void selectProduct(const QString& product) {
        const auto found = w.lb_projects->findItems(product, Qt::MatchExactly);
        w.lb_projects->setCurrentItem(found.value(0));
        browser->chooseProduct();
    }

    // Makes row `row` of the grid current, as the click on it does, then runs
    // the click handler.
    void clickMainRow(int row) {
        w.maingrid->setCurrentIndex(w.maingrid->model()->index(row, 0));
        browser->mainCellClick();
    }

    void clickSubRow(int row) {
        w.subgrid->setCurrentIndex(w.subgrid->model()->index(row, 0));
        browser->subCellClick();
    }

    QString programFolder;
    store::SettingsFile settings;
    store::RecordingDesktopServices services;
    QWidget window;
    BrowserWidgets w;
    std::unique_ptr<IssueBrowser> browser;
};

}  // namespace quorvel::browser::testing
