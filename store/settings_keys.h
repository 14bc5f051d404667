#pragma once

// Every section and key of the settings file "Quorvel.ini", with the value a
// reader takes when the key is absent. Code reads and writes settings only
// through these names, so the file's layout is stated once, here.
namespace quorvel::store::keys {

inline constexpr char kFileName[] = "Quorvel.ini";

// Texts of a window state value; only exactly "Yes" means maximized.
inline constexpr char kWindowStateYes[] = "Yes";
inline constexpr char kWindowStateNo[] = "No";

// [Settings]: options of the program.
inline constexpr char kSettings[] = "Settings";
inline constexpr char kLanguage[] = "Language";  // language file name with extension
inline constexpr char kLanguageDefault[] = "";
inline constexpr char kIDFlag[] = "IDFlag";  // start of every new main-issue identifier
inline constexpr char kIDFlagDefault[] = "m";
inline constexpr char kClosed[] = "Closed";  // the status that counts as closed
inline constexpr char kClosedDefault[] = "Closed";
inline constexpr char kOpenSite[] = "OpenSite";  // the website has been opened once
inline constexpr bool kOpenSiteDefault = false;
inline constexpr char kCodePage[] = "CodePage";  // iconv name of the tables' 8-bit text
inline constexpr char kCodePageDefault[] = "CP1252";
inline constexpr char kTextEditor[] = "TextEditor";  // empty: the desktop's handler
inline constexpr char kTextEditorDefault[] = "";
inline constexpr char kUpdater[] = "Updater";  // found on PATH
inline constexpr char kUpdaterDefault[] = "TamrikInternetUpdater";
inline constexpr char kWebSite[] = "WebSite";
inline constexpr char kWebSiteDefault[] = "https://quorvel.example.org/";
inline constexpr char kSupportEmail[] = "SupportEmail";
inline constexpr char kSupportEmailDefault[] = "support@quorvel.example.org";
// Whether the reminders window shows at start-up when a reminder has come.
inline constexpr char kShowReminders[] = "ShowReminders";
inline constexpr bool kShowRemindersDefault = true;

// [Position]: the main window's placement at the last close.
inline constexpr char kPosition[] = "Position";
inline constexpr char kTop[] = "Top";
inline constexpr int kTopDefault = 0;
inline constexpr char kLeft[] = "Left";
inline constexpr int kLeftDefault = 0;
inline constexpr char kHeight[] = "Height";
inline constexpr int kHeightDefault = 740;
inline constexpr char kWidth[] = "Width";
inline constexpr int kWidthDefault = 940;
inline constexpr char kFullSize[] = "FullSize";  // a window state
inline constexpr char kFullSizeDefault[] = "No";
inline constexpr char kSubHeight[] = "SubHeight";  // height of the sub-issue panel
inline constexpr int kSubHeightDefault = 320;
inline constexpr char kLeftWidth[] = "LeftWidth";  // width of the product list panel
inline constexpr int kLeftWidthDefault = 200;
inline constexpr char kSubPanel[] = "SubPanel";  // the sub-issue panel is shown
inline constexpr bool kSubPanelDefault = true;

// [Database]: the last used database and the start-up backups.
inline constexpr char kDatabase[] = "Database";
// Starts since the last start-up backup. Its default differs with the use: 5 when
// compared with BackupFreq, 0 when counted up.
inline constexpr char kNeedBackup[] = "NeedBackup";
inline constexpr int kNeedBackupCompareDefault = 5;
inline constexpr int kNeedBackupCountDefault = 0;
inline constexpr char kBackupFreq[] = "BackupFreq";  // set by hand only
inline constexpr int kBackupFreqDefault = 5;
// How many backups of the database in use are kept (section Settings).
inline constexpr char kBackupGenerations[] = "BackupGenerations";
inline constexpr int kBackupGenerationsDefault = 10;
inline constexpr char kDBOpen[] = "DBOpen";  // reopen the last database at start-up
inline constexpr bool kDBOpenDefault = false;
// Open the issue tables shared with other users (docs/sharing.md); off, they
// are opened exclusively.
inline constexpr char kShared[] = "Shared";
inline constexpr bool kSharedDefault = false;
inline constexpr char kLastUsed[] = "LastUsed";  // relative to the program folder
inline constexpr char kLastUsedDefault[] = "dbnotfound.dbf";

// [SavedSession]: product and filter at the last close.
inline constexpr char kSavedSession[] = "SavedSession";
inline constexpr char kProductID[] = "ProductID";  // index in the product list
inline constexpr int kProductIDDefault = -1;
inline constexpr char kFilteredColumn[] = "FilteredColumn";  // index in the column chooser
inline constexpr int kFilteredColumnDefault = 0;
inline constexpr char kFilteredColumnS[] = "FilteredColumnS";  // the column chooser's text
inline constexpr char kFilteredColumnSDefault[] = "";
inline constexpr char kFilteredValue[] = "FilteredValue";  // index in the value box
inline constexpr int kFilteredValueDefault = -1;
inline constexpr char kFilteredValueS[] = "FilteredValueS";  // the value box's text
inline constexpr char kFilteredValueSDefault[] = "";
inline constexpr char kFilteredState[] = "FilteredState";  // the main filter was on
inline constexpr bool kFilteredStateDefault = false;
inline constexpr char kFilterString[] = "FilterString";  // the main table's filter text
inline constexpr char kFilterStringDefault[] = "";
// Each grid's sort: the field's name and "Ascending" or "Descending"; both
// empty for the table's order.
inline constexpr char kMainSortField[] = "MainSortField";
inline constexpr char kMainSortOrder[] = "MainSortOrder";
inline constexpr char kSubSortField[] = "SubSortField";
inline constexpr char kSubSortOrder[] = "SubSortOrder";
inline constexpr char kSortFieldDefault[] = "";
inline constexpr char kSortAscending[] = "Ascending";
inline constexpr char kSortDescending[] = "Descending";

// [Colors]: one key per status name, its row colour as colour text.
inline constexpr char kColors[] = "Colors";
inline constexpr char kStatusColourDefault[] = "clSilver";

}  // namespace quorvel::store::keys
