#include "settings/tsettingfrm.h"

#include "browser/tab_order.h"
#include "engine/errors.h"
#include "settings/language_choice.h"
#include "settings/status_page.h"
#include "store/code_page_choice.h"
#include "store/issue_schema.h"
#include "store/latin.h"
#include "store/list_file.h"
#include "store/program_folder.h"
#include "store/settings_file.h"
#include "store/settings_keys.h"
#include "translation/screen_bounded_layout.h"
#include "translation/tlangmanager.h"
#include "widgets/desktop_services.h"
#include "widgets/failure_report.h"
#include "widgets/form_builder.h"
#include "widgets/guarded.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>
#include <utility>

using namespace quorvel;
namespace keys = quorvel::store::keys;

using store::latin;
using widgets::named;

Tsettingfrm::Tsettingfrm(const QString& programFolder, store::SettingsFile& settings,
                         widgets::DesktopServices& services, translation::TLangManager& translation,
                         RepaintGrids repaintGrids, QWidget* parent)
    : QDialog(parent),
      statusdb("statusdb"),
      programFolder_(store::withTrailingSeparator(programFolder)),
      settings_(settings),
      services_(services),
      translation_(translation),
      repaintGrids_(std::move(repaintGrids)) {
    setObjectName(QStringLiteral("settingfrm"));
    setWindowTitle(QStringLiteral("Settings"));
    setModal(true);

    set_tabs = named(new QTabWidget(this), "set_tabs");
    buildStatusPage();
    buildListFilesPage();
    buildDatabasePage();
    buildLanguagePage();

    okbtn = named(new QPushButton(QStringLiteral("OK"), this), "okbtn");
    cancelbtn = named(new QPushButton(QStringLiteral("Cancel"), this), "cancelbtn");
    okbtn->setDefault(true);
    connect(okbtn, &QPushButton::clicked, this, &Tsettingfrm::accept);
    connect(cancelbtn, &QPushButton::clicked, this, &Tsettingfrm::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okbtn);
    buttons->addWidget(cancelbtn);
    auto* layout = new translation::ScreenBoundedLayout<QVBoxLayout>(this);
    layout->addWidget(set_tabs, 1);
    layout->addLayout(buttons);
    // A fixed size that still follows the texts, so that no translation is
    // cut off, yet never larger than the screen.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    set_tabs->setCurrentIndex(0);
    // From the page tabs through the page shown, top to bottom, to OK and
    // Cancel.
    browser::setTabOrderFromLayout(*this);
}

Tsettingfrm::~Tsettingfrm() {
    // The page and its model go before the table they show.
    delete statusPage_;
    try {
        statusdb.Close();
    } catch (...) {
        // Nothing may leave a destructor; the file is closed either way.
    }
}

void Tsettingfrm::buildStatusPage() {
    statusPage_ = new settings::StatusPage(statusdb, settings_, services_,
                                           [this](const std::exception& failure) {
                                               widgets::reportFailure(services_, this, failure);
                                           });
    set_tabs->addTab(statusPage_, QStringLiteral("Status"));
    set_status = statusPage_;
    dbnavigator = statusPage_->navigator();
    statusgrid = statusPage_->grid();
    statuspopup = statusPage_->menu();
    Opencolorschemeforselection1 = statusPage_->colourCommand();
    MakethisstatusasdefaultCLOSEDstatus1 = statusPage_->closedCommand();
}

void Tsettingfrm::buildListFilesPage() {
    TabSheet1 = named(new QWidget, "TabSheet1");
    set_tabs->addTab(TabSheet1, QStringLiteral("List files"));
    PicButton1 = named(new QPushButton(QStringLiteral("Manage priority variables"), TabSheet1),
                       "PicButton1");
    PicButton3 = named(new QPushButton(QStringLiteral("Manage severity variables"), TabSheet1),
                       "PicButton3");
    PicButton2 =
        named(new QPushButton(QStringLiteral("Manage result variables"), TabSheet1), "PicButton2");
    const std::pair<QPushButton*, const char*> files[] = {
        {PicButton1, store::kPriorityListFile},
        {PicButton3, store::kSeverityListFile},
        {PicButton2, store::kResultListFile},
    };
    auto* layout = new QVBoxLayout(TabSheet1);
    for (const auto& [button, file] : files) {
        button->setAutoDefault(false);
        const char* fileName = file;
        connect(button, &QPushButton::clicked, this, [this, fileName] {
            widgets::guarded(services_, this, [this, fileName] { openListFile(fileName); });
        });
        layout->addWidget(button);
    }
    layout->addStretch(1);
}

void Tsettingfrm::buildDatabasePage() {
    TabSheet2 = named(new QWidget, "TabSheet2");
    set_tabs->addTab(TabSheet2, QStringLiteral("Database"));
    dbopen = named(
        new QCheckBox(QStringLiteral("Automatic opening of the last used database"), TabSheet2),
        "dbopen");
    idflaglbl =
        widgets::caption("idflaglbl", QStringLiteral("Issue identification flag"), TabSheet2);
    idflag = widgets::textBox("idflag", 0, TabSheet2);
    idflaglbl->setBuddy(idflag);
    idflag->setAccessibleName(idflaglbl->text());
    connect(dbopen, &QCheckBox::clicked, this, [this](bool checked) {
        widgets::guarded(services_, this, [this, checked] { storeDatabaseOption(checked); });
    });
    // Taken at the next opening of a database (docs/sharing.md).
    dbshared = named(new QCheckBox(QStringLiteral("Share databases with other users"), TabSheet2),
                     "dbshared");
    connect(dbshared, &QCheckBox::clicked, this, [this](bool checked) {
        widgets::guarded(services_, this, [this, checked] { storeSharingOption(checked); });
    });

    auto* layout = new QVBoxLayout(TabSheet2);
    layout->addWidget(dbopen);
    layout->addWidget(dbshared);
    layout->addSpacing(12);
    layout->addWidget(idflaglbl);
    layout->addWidget(idflag);
    layout->addStretch(1);
}

void Tsettingfrm::buildLanguagePage() {
    langtab = named(new QWidget, "langtab");
    set_tabs->addTab(langtab, QStringLiteral("Language"));
    lnglabel = widgets::caption("lnglabel", QStringLiteral("Available languages"), langtab);
    langlist = named(new QListWidget(langtab), "langlist");
    langlist->setSelectionMode(QAbstractItemView::SingleSelection);
    lnglabel->setBuddy(langlist);
    langlist->setAccessibleName(lnglabel->text());
    auto* layout = new QVBoxLayout(langtab);
    layout->addWidget(lnglabel);
    layout->addWidget(langlist, 1);
}

// ---- showing and closing --------------------------------------------------------

void Tsettingfrm::setVisible(bool visible) {
    if (visible && !isVisible()) {
        loadForShow();
    }
    QDialog::setVisible(visible);
    if (!visible) {
        // Every way of closing the dialog ends here; a pending edit is dropped.
        widgets::guarded(services_, this, [this] { statusdb.Close(); });
    }
}

void Tsettingfrm::loadForShow() {
    widgets::guarded(services_, this,
                     [this] { codec_ = store::codePageOfSettings(settings_).codec; });
    statusPage_->setCodec(codec_);
    idflag->setText(settings_.readString(latin(keys::kSettings), latin(keys::kIDFlag),
                                         latin(keys::kIDFlagDefault)));
    widgets::guarded(services_, this, [this] { statusPage_->openTable(programFolder_); });
    dbopen->setChecked(
        settings_.readBool(latin(keys::kDatabase), latin(keys::kDBOpen), keys::kDBOpenDefault));
    dbshared->setChecked(
        settings_.readBool(latin(keys::kDatabase), latin(keys::kShared), keys::kSharedDefault));
    langlist->clear();
    langlist->addItems(settings::availableLanguages(programFolder_));
    selectStoredLanguage();
}

void Tsettingfrm::selectStoredLanguage() {
    QStringList languages;
    for (int row = 0; row < langlist->count(); ++row) {
        languages.append(langlist->item(row)->text());
    }
    langlist->setCurrentRow(-1);
    langlist->clearSelection();
    const int stored = settings::storedLanguageIndex(settings_, languages);
    if (stored >= 0) {
        langlist->setCurrentRow(stored);
    }
}

// ---- OK ---------------------------------------------------------------------------

void Tsettingfrm::accept() {
    // A colour text still being typed that is no colour holds OK back: the
    // user mends it, or leaves the cell with Escape.
    if (statusPage_->refusesTypedColour()) {
        return;
    }
    if (widgets::guarded(services_, this, [this] { applyChoices(); })) {
        QDialog::accept();
    }
}

void Tsettingfrm::applyChoices() {
    // The walk comes first: it completes a pending edit, whose write may fail
    // before anything of OK is written.
    const std::optional<settings::StatusPage::Statuses> statuses = statusPage_->readStatuses();
    {
        // The flag and the whole [Colors] section replace the settings file
        // once: a kill or a refused write leaves the old colours whole, never
        // a part of them, and thousands of statuses cost one write.
        store::SettingsFile::Batch batch(settings_);
        const QString flag = idflag->text();
        if (!flag.isEmpty()) {
            settings_.writeString(latin(keys::kSettings), latin(keys::kIDFlag), flag);
        }
        if (statuses) {
            settings_.eraseSection(latin(keys::kColors));
            for (const auto& [name, colour] : statuses->colours) {
                settings_.writeString(latin(keys::kColors), name, colour);
            }
        }
        batch.commit();
    }
    if (statuses) {
        statusexport = statuses->names;
        writeStatusList();
        if (repaintGrids_) {
            repaintGrids_();
        }
    }
    statusdb.Close();
    applyLanguage();
}

void Tsettingfrm::writeStatusList() {
    const QString statusList =
        store::findIgnoringCase(programFolder_, latin(store::kStatusListFile));
    try {
        store::writeListFile(statusList, statusexport, codec_);
    } catch (const quorvel::Exception&) {
        throw quorvel::Exception("Cannot create file " +
                                 QFile::encodeName(statusList).toStdString());
    }
}

void Tsettingfrm::applyLanguage() {
    const QList<QListWidgetItem*> chosen = langlist->selectedItems();
    settings::applyLanguageChoice(programFolder_,
                                  chosen.isEmpty() ? QString() : chosen.first()->text(), settings_,
                                  translation_);
}

// ---- commands while the dialog is shown ----------------------------------------

void Tsettingfrm::openListFile(const char* fileName) {
    const QString path = store::findIgnoringCase(programFolder_, latin(fileName));
    if (!QFileInfo(path).isFile()) {
        return;
    }
    const QString editor = settings_.readString(latin(keys::kSettings), latin(keys::kTextEditor),
                                                latin(keys::kTextEditorDefault));
    if (editor.isEmpty()) {
        // A desktop without a program for the file is told by the services
        // themselves: the file is fine, so nothing here says otherwise.
        services_.openFile(path);
    } else if (!services_.startProgram(editor, {path})) {
        throw quorvel::Exception("Cannot start " + editor.toStdString());
    }
}

void Tsettingfrm::storeDatabaseOption(bool checked) {
    try {
        settings_.writeBool(latin(keys::kDatabase), latin(keys::kDBOpen), checked);
    } catch (...) {
        // The box shows what start-up will do.
        dbopen->setChecked(
            settings_.readBool(latin(keys::kDatabase), latin(keys::kDBOpen), keys::kDBOpenDefault));
        // Rethrown after the box is set back, so that guarded still reports the failed write.
        throw;
    }
}

void Tsettingfrm::storeSharingOption(bool checked) {
    try {
        settings_.writeBool(latin(keys::kDatabase), latin(keys::kShared), checked);
    } catch (...) {
        // The box shows how the next database will be opened.
        dbshared->setChecked(
            settings_.readBool(latin(keys::kDatabase), latin(keys::kShared), keys::kSharedDefault));
        throw;
    }
}
