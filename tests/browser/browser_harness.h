#pragma once

// A bare window with the controls the issue browser drives, the browser
// itself, a settings file in a temporary program folder and recording desktop
// services, so the handlers can be run and their effects read.

#include "browser/issue_browser.h"
#include "store/settings_file.h"
#include "tests/support/recording_desktop_services.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace quorvel::browser::testing {

class BrowserHarness {
  public:
    // The folder must end with a slash, because the file name is appended as it is: "/tmp/t/"
    // gives "/tmp/t/Quorvel.ini", while "/tmp/t" would give "/tmp/tQuorvel.ini" beside the folder.
    explicit BrowserHarness(const QString& programFolder)
        : programFolder(programFolder), settings(programFolder + "Quorvel.ini") {
        auto* layout = new QVBoxLayout(&window);
        const auto add = [&](auto* widget, const char* name) {
            widget->setObjectName(QString::fromLatin1(name));
            layout->addWidget(widget);
            return widget;
        };
        const auto textButton = [&](const char* name) {
            return add(new QPushButton(QString::fromLatin1(name), &window), name);
        };
        // Starts disabled, so a test that finds the button enabled knows something switched it on.
        // The parent must already have a layout, since layout() gives null without one.
        const auto toolButton = [&](QWidget* parent, const char* name) {
            auto* b = new QToolButton(parent);
            b->setObjectName(QString::fromLatin1(name));
            b->setEnabled(false);
            parent->layout()->addWidget(b);
            return b;
        };
        w.btn_open = textButton("btn_open");
        w.btn_subtable = textButton("btn_subtable");
        w.lb_projects = add(new QListWidget(&window), "lb_projects");
        w.fieldlist = add(new QComboBox(&window), "fieldlist");
        w.fieldlist->addItems({"VERSION", "COMPONENT", "SUBJECT", "DETAILS", "CATEGORY", "PRIORITY",
                               "SEVERITY", "REPORTEDBY", "ASSIGNED", "AVAILABLE", "RESULT",
                               "STATUS"});
        // Filling an empty combo box makes its first entry current; -1 takes that back, so no
        // field is chosen at the start.
        w.fieldlist->setCurrentIndex(-1);
        w.filtervalue = add(new QComboBox(&window), "filtervalue");
        w.filtervalue->setEditable(true);
        // Text typed and confirmed with Enter stays out of the list, so values() reports just the
        // entries put there by code.
        w.filtervalue->setInsertPolicy(QComboBox::NoInsert);
        w.filterbtn = textButton("filterbtn");
        w.PicButton1 = textButton("PicButton1");
        w.main_btn_add = toolButton(&window, "main_btn_add");
        w.main_btn_edit = toolButton(&window, "main_btn_edit");
        w.main_btn_delete = toolButton(&window, "main_btn_delete");
        w.main_btn_attach = toolButton(&window, "main_btn_attach");
        w.main_btn_link = toolButton(&window, "main_btn_link");
        w.subisbtn = toolButton(&window, "subisbtn");
        w.maingrid = add(new QTableView(&window), "maingrid");
        w.main_disp = add(new QListWidget(&window), "main_disp");
        w.dblocation = add(new QLineEdit(&window), "dblocation");
        w.subpanel = add(new QWidget(&window), "subpanel");
        // The panel takes ownership of this layout, which has to exist before the toolButton calls
        // below add to it.
        new QVBoxLayout(w.subpanel);
        w.sub_btn_add = toolButton(w.subpanel, "sub_btn_add");
        w.sub_btn_edit = toolButton(w.subpanel, "sub_btn_edit");
        w.sub_btn_delete = toolButton(w.subpanel, "sub_btn_delete");
        w.sub_btn_attach = toolButton(w.subpanel, "sub_btn_attach");
        w.sub_btn_link = toolButton(w.subpanel, "sub_btn_link");
        w.nofilterbtn = toolButton(w.subpanel, "nofilterbtn");
        w.nofilterbtn->setEnabled(true);
        w.subgrid = new QTableView(w.subpanel);
        w.sub_disp = new QListWidget(w.subpanel);
        w.subdblocation = new QLineEdit(w.subpanel);
        for (QWidget* widget :
             std::initializer_list<QWidget*>{w.subgrid, w.sub_disp, w.subdblocation}) {
            w.subpanel->layout()->addWidget(widget);
        }
        // The reference to the pointer lets the loop fill the array itself. The panels share one
        // object name, so they are told apart by index.
        for (QLabel*& panel : w.statusPanels) {
            panel = add(new QLabel(&window), "sb_panel");
        }
        // The reference parameters let one call fill six action fields, so the main and the sub
        // popup get separate actions with the same texts.
        const auto menu = [&](QAction*& addEntry, QAction*& edit, QAction*& remove,
                              QAction*& attachment, QAction*& setup, QAction*& exporter) {
            auto* m = new QMenu(&window);
            addEntry = m->addAction("Add");
            edit = m->addAction("Edit");
            remove = m->addAction("Delete");
            attachment = m->addAction("Open attachment");
            setup = m->addAction("Table Setup");
            exporter = m->addAction("Export");
            return m;
        };
        w.mainpopup = menu(w.Add1, w.Edit1, w.Delete1, w.Openattachment1, w.TableSetup1, w.Export1);
        w.subpopup = menu(w.Add2, w.Edit2, w.Delete2, w.Openattachment2, w.TableSetup2, w.Export2);
        browser = std::make_unique<IssueBrowser>(window, w, programFolder, settings, services);
    }

    // Members go in reverse order of declaration, which already puts the browser first; the reset
    // keeps it ahead of the window even if the fields are reordered.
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

    // Makes the product's entry current, which chooses it; an entry that is
    // current already is chosen as a click on it does.
    void selectProduct(const QString& product) {
        QListWidgetItem* item = w.lb_projects->findItems(product, Qt::MatchExactly).value(0);
        // Setting the item that is current already emits no change signal, so the handler has to
        // be called directly.
        if (w.lb_projects->currentItem() == item) {
            browser->chooseProduct();
        } else {
            w.lb_projects->setCurrentItem(item);
        }
    }

    QLabel* mainPosition() const { return w.statusPanel(kMainPositionPanel); }
    QLabel* subPosition() const { return w.statusPanel(kSubPositionPanel); }

    // Makes row `row` of the grid current, as the click on it does, then runs
    // the click handler.
    void clickMainRow(int row) {
        w.maingrid->setCurrentIndex(w.maingrid->model()->index(row, 0));
        browser->mainCellClick();
    }

    // The row must be one the sub grid lists at this moment, for instance after openDatabase.
    // Setting the index from code emits no clicked signal, hence the direct call of the handler.
    void clickSubRow(int row) {
        w.subgrid->setCurrentIndex(w.subgrid->model()->index(row, 0));
        browser->subCellClick();
    }

    QString programFolder;
    store::SettingsFile settings;
    widgets::RecordingDesktopServices services;
    QWidget window;
    BrowserWidgets w;
    std::unique_ptr<IssueBrowser> browser;
};

}  // namespace quorvel::browser::testing
