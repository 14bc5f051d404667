#pragma once

#include "store/text_lookup.h"

#include <array>

// The texts the program shows beyond its windows' designed captions, each
// with its name in a language file's section ResourceStrings and its English
// wording. A "&" marks the letter of a keyboard shortcut; "%1" and "%2" stand
// for what the program puts in.
namespace quorvel::store::texts {

// Message boxes.
inline constexpr ProgramText kInformationTitle{"InformationTitle", "Information"};
inline constexpr ProgramText kErrorTitle{"ErrorTitle", "Error"};
inline constexpr ProgramText kConfirmTitle{"ConfirmTitle", "Confirm"};
inline constexpr ProgramText kYesButton{"YesButton", "&Yes"};
inline constexpr ProgramText kNoButton{"NoButton", "&No"};
inline constexpr ProgramText kOkButton{"OkButton", "OK"};
inline constexpr ProgramText kDeleteQuestion{"DeleteQuestion", "Are you sure?"};
inline constexpr ProgramText kDeleteRecordQuestion{"DeleteRecordQuestion", "Delete record?"};
inline constexpr ProgramText kReadOnlyNotice{"ReadOnlyNotice",
                                             "%1 is read-only: changes to it are not saved."};
inline constexpr ProgramText kNoUpdateServer{"NoUpdateServer", "Error! No server specified!"};
// %1: the address of the settings file.
inline constexpr ProgramText kNotAWebsite{
    "NotAWebsite", "The website address \"%1\" is not an http or https address."};
inline constexpr ProgramText kNotAnEmailAddress{
    "NotAnEmailAddress",
    "The e-mail address \"%1\" is not a plain address such as name@example.org."};
// %1: the database folder, %2: what failed.
inline constexpr ProgramText kBackupFailed{"BackupFailed",
                                           "The backup of the database in %1 failed: %2"};
inline constexpr ProgramText kBackupMessageName{"BackupMessageName", "Backup message"};
// What failed in a backup; %1: a folder or a file.
inline constexpr ProgramText kBackupCannotCreate{"BackupCannotCreate", "cannot create %1"};
inline constexpr ProgramText kBackupNotCopied{"BackupNotCopied", "%1 could not be copied"};

// Files and links handed to the desktop. %1: the file or link, %2: the reason.
inline constexpr ProgramText kNotOpened{"NotOpened", "%1 could not be opened. %2"};
inline constexpr ProgramText kOpenedFileMissing{"OpenedFileMissing", "It does not exist."};
inline constexpr ProgramText kOpenedWithoutProgram{
    "OpenedWithoutProgram", "No program is set up to open it on this desktop."};
// %1: the desktop's opener program.
inline constexpr ProgramText kOpenerNotFound{"OpenerNotFound",
                                             "The desktop's opener %1 was not found."};
inline constexpr ProgramText kOpenerNotStarted{"OpenerNotStarted",
                                               "The desktop's opener %1 could not be started."};
inline constexpr ProgramText kOpenerStopped{"OpenerStopped", "The desktop's opener stopped."};

// Open dialogs; the patterns of their file types are not the language's.
inline constexpr ProgramText kOpenCaption{"OpenCaption", "Open"};
inline constexpr ProgramText kAllFiles{"AllFiles", "All files"};
inline constexpr ProgramText kMainTableFiles{"MainTableFiles", "Main dBASE File (*.dbf)"};

// Export: its dialog, progress and messages.
inline constexpr ProgramText kExportCaption{"ExportCaption", "Exporting DataSet"};
inline constexpr ProgramText kExportFormats{"ExportFormats", " E&xport formats: "};
inline constexpr ProgramText kExportViewOnly{"ExportViewOnly", "&View only"};
inline constexpr ProgramText kExportToFile{"ExportToFile", "Export &to file"};
inline constexpr ProgramText kExportButton{"ExportButton", "&Export"};
inline constexpr ProgramText kExportSaveCaption{"ExportSaveCaption", "Save document"};
inline constexpr ProgramText kExportProgress{"ExportProgress", "Processing..."};
inline constexpr ProgramText kExportCopied{"ExportCopied", "Data was copied to clipboard!"};
// %1: the file.
inline constexpr ProgramText kExportReplace{"ExportReplace", "Replace %1?"};
// %1: how many records, %2: the file.
inline constexpr ProgramText kExportWritten{"ExportWritten", "%1 records written to %2"};
inline constexpr ProgramText kExportMessageName{"ExportMessageName", "Export message"};
// The export formats, in the order the dialog lists them.
inline constexpr ProgramText kFormatHtml{"FormatHtml", "HTML"};
inline constexpr ProgramText kFormatWord{"FormatWord", "Microsoft Word"};
inline constexpr ProgramText kFormatExcel{"FormatExcel", "Microsoft Excel"};
inline constexpr ProgramText kFormatText{"FormatText", "Text"};
inline constexpr ProgramText kFormatRichText{"FormatRichText", "Rich Text"};
inline constexpr ProgramText kFormatCsv{"FormatCsv", "Comma-Separated Text"};
inline constexpr ProgramText kFormatTabSeparated{"FormatTabSeparated", "Tab-Separated Text"};
inline constexpr ProgramText kFormatDif{"FormatDif", "Data Interchange Format"};
inline constexpr ProgramText kFormatSylk{"FormatSylk", "SYLK Format"};
inline constexpr ProgramText kFormatClipboard{"FormatClipboard", "Clipboard"};

// Buttons that end the program's own dialogs.
inline constexpr ProgramText kDialogOk{"DialogOk", "&OK"};
inline constexpr ProgramText kDialogCancel{"DialogCancel", "&Cancel"};

// The grid set-up dialog. A "...Name" text names a control for screen
// readers where its caption alone would not tell it from its neighbours.
inline constexpr ProgramText kGridSetupCaption{"GridSetupCaption", "Grid setup"};
inline constexpr ProgramText kGridFields{"GridFields", "Fi&elds:"};
inline constexpr ProgramText kGridSelectAll{"GridSelectAll", "Select &All"};
inline constexpr ProgramText kGridUnselectAll{"GridUnselectAll", "&Unselect all"};
inline constexpr ProgramText kGridInvertSelection{"GridInvertSelection", "Invert selection"};
inline constexpr ProgramText kGridMoveUp{"GridMoveUp", "Move &up"};
inline constexpr ProgramText kGridMoveDown{"GridMoveDown", "Move &down"};
inline constexpr ProgramText kGridTitleGroup{"GridTitleGroup", "Title"};
inline constexpr ProgramText kGridCaption{"GridCaption", "Ca&ption:"};
inline constexpr ProgramText kGridTitleAlignment{"GridTitleAlignment", "&Alignment:"};
inline constexpr ProgramText kGridTitleAlignmentName{"GridTitleAlignmentName", "Title alignment"};
inline constexpr ProgramText kGridTitleBackground{"GridTitleBackground", "&Background..."};
inline constexpr ProgramText kGridTitleBackgroundName{"GridTitleBackgroundName",
                                                      "Title background"};
inline constexpr ProgramText kGridTitleFont{"GridTitleFont", "&Font..."};
inline constexpr ProgramText kGridTitleFontName{"GridTitleFontName", "Title font"};
inline constexpr ProgramText kGridTitleTextColour{"GridTitleTextColour", "&Text colour..."};
inline constexpr ProgramText kGridTitleTextColourName{"GridTitleTextColourName",
                                                      "Title text colour"};
inline constexpr ProgramText kGridCellsGroup{"GridCellsGroup", "Cells"};
inline constexpr ProgramText kGridCellAlignment{"GridCellAlignment", "Al&ignment:"};
inline constexpr ProgramText kGridCellAlignmentName{"GridCellAlignmentName", "Cell alignment"};
inline constexpr ProgramText kGridCellBackground{"GridCellBackground", "Bac&kground..."};
inline constexpr ProgramText kGridCellBackgroundName{"GridCellBackgroundName", "Cell background"};
inline constexpr ProgramText kGridCellFont{"GridCellFont", "Fo&nt..."};
inline constexpr ProgramText kGridCellFontName{"GridCellFontName", "Cell font"};
inline constexpr ProgramText kGridCellTextColour{"GridCellTextColour", "Te&xt colour..."};
inline constexpr ProgramText kGridCellTextColourName{"GridCellTextColourName", "Cell text colour"};
inline constexpr ProgramText kGridWidth{"GridWidth", "&Width (characters):"};
inline constexpr ProgramText kGridWidthName{"GridWidthName", "Width in characters"};
inline constexpr ProgramText kGridApplyToAll{"GridApplyToAll", "Apply to All"};
inline constexpr ProgramText kGridDefaultLook{"GridDefaultLook", "Default &look"};
inline constexpr ProgramText kGridTickOne{"GridTickOne", "Tick at least one field."};
inline constexpr ProgramText kAlignLeft{"AlignLeft", "left"};
inline constexpr ProgramText kAlignRight{"AlignRight", "right"};
inline constexpr ProgramText kAlignCenter{"AlignCenter", "center"};

// Column layouts. %1: the files passed over and why.
inline constexpr ProgramText kLayoutPassedOver{
    "LayoutPassedOver", "Column layout passed over, default columns shown: %1"};
inline constexpr ProgramText kLayoutMessageName{"LayoutMessageName", "Column layout message"};

// The about box.
inline constexpr ProgramText kAboutDescription{
    "AboutDescription", "Quorvel  -  free bug, issue and defect tracking software"};

// The reminders window. A "...Name" text names a control for screen readers.
inline constexpr ProgramText kRemindersCaption{"RemindersCaption", "Reminders"};
inline constexpr ProgramText kRemindersListName{"RemindersListName", "Reminders"};
inline constexpr ProgramText kReminderIssue{"ReminderIssue", "Issue"};
inline constexpr ProgramText kReminderSubIssue{"ReminderSubIssue", "Sub-issue"};
inline constexpr ProgramText kReminderProduct{"ReminderProduct", "Product"};
inline constexpr ProgramText kReminderSubject{"ReminderSubject", "Subject"};
inline constexpr ProgramText kReminderDate{"ReminderDate", "Reminder"};
inline constexpr ProgramText kReminderStatus{"ReminderStatus", "Status"};
inline constexpr ProgramText kRemindersNoneDue{"RemindersNoneDue", "No reminder is due."};
inline constexpr ProgramText kRemindersAtStartup{"RemindersAtStartup",
                                                 "Show reminders at start-up"};
inline constexpr ProgramText kRemindersClose{"RemindersClose", "Close"};

// Open Database. %1: the folder, or the path typed in the open dialog.
inline constexpr ProgramText kNewDatabaseQuestion{"NewDatabaseQuestion",
                                                  "Create a new database in %1?"};
inline constexpr ProgramText kNewDatabaseUnwritable{
    "NewDatabaseUnwritable", "No database can be created in %1: the folder cannot be written."};
inline constexpr ProgramText kMainTableMissing{
    "MainTableMissing",
    "%1 does not exist. To create a new database, type the name Maindb.dbf in the folder that is "
    "to hold it."};
inline constexpr ProgramText kFolderMissing{"FolderMissing", "The folder %1 does not exist."};

// What the main grid says while it shows no issue.
inline constexpr ProgramText kNoDatabaseOpen{
    "NoDatabaseOpen",
    "No database is open. Use Open Database to choose one, or to create a new one."};
inline constexpr ProgramText kNoIssuesHere{"NoIssuesHere",
                                           "No issues here. Use Add to create one."};
inline constexpr ProgramText kNoIssueMatches{"NoIssueMatches", "No issue matches."};

// The quick search over the main grid. %1: the issues found, %2: of how many.
inline constexpr ProgramText kSearchIssues{"SearchIssues", "Search issues"};
inline constexpr ProgramText kSearchAllProducts{"SearchAllProducts", "All products"};
inline constexpr ProgramText kSearchCount{"SearchCount", "%1 of %2 issues"};
inline constexpr ProgramText kCloseSearch{"CloseSearch", "Close search"};
// A grid's sort, from the menu of its column titles.
inline constexpr ProgramText kSortAscending{"SortAscending", "Sort ascending"};
inline constexpr ProgramText kSortDescending{"SortDescending", "Sort descending"};
inline constexpr ProgramText kSortTableOrder{"SortTableOrder", "Table order"};

// A database shared with other users (docs/sharing.md): the status bar's
// mark, and an issue whose record another user's editor holds.
inline constexpr ProgramText kSharedDatabase{"SharedDatabase", "Shared"};
inline constexpr ProgramText kIssueHeldElsewhere{"IssueHeldElsewhere",
                                                 "This issue is being edited by another user."};

// Every text above, for the checks of the shipped language files.
inline constexpr std::array kAll{
    &kInformationTitle,
    &kErrorTitle,
    &kConfirmTitle,
    &kYesButton,
    &kNoButton,
    &kOkButton,
    &kDeleteQuestion,
    &kDeleteRecordQuestion,
    &kReadOnlyNotice,
    &kNoUpdateServer,
    &kNotAWebsite,
    &kNotAnEmailAddress,
    &kBackupFailed,
    &kBackupMessageName,
    &kBackupCannotCreate,
    &kBackupNotCopied,
    &kNotOpened,
    &kOpenedFileMissing,
    &kOpenedWithoutProgram,
    &kOpenerNotFound,
    &kOpenerNotStarted,
    &kOpenerStopped,
    &kOpenCaption,
    &kAllFiles,
    &kMainTableFiles,
    &kExportCaption,
    &kExportFormats,
    &kExportViewOnly,
    &kExportToFile,
    &kExportButton,
    &kExportSaveCaption,
    &kExportProgress,
    &kExportCopied,
    &kExportReplace,
    &kExportWritten,
    &kExportMessageName,
    &kFormatHtml,
    &kFormatWord,
    &kFormatExcel,
    &kFormatText,
    &kFormatRichText,
    &kFormatCsv,
    &kFormatTabSeparated,
    &kFormatDif,
    &kFormatSylk,
    &kFormatClipboard,
    &kDialogOk,
    &kDialogCancel,
    &kGridSetupCaption,
    &kGridFields,
    &kGridSelectAll,
    &kGridUnselectAll,
    &kGridInvertSelection,
    &kGridMoveUp,
    &kGridMoveDown,
    &kGridTitleGroup,
    &kGridCaption,
    &kGridTitleAlignment,
    &kGridTitleAlignmentName,
    &kGridTitleBackground,
    &kGridTitleBackgroundName,
    &kGridTitleFont,
    &kGridTitleFontName,
    &kGridTitleTextColour,
    &kGridTitleTextColourName,
    &kGridCellsGroup,
    &kGridCellAlignment,
    &kGridCellAlignmentName,
    &kGridCellBackground,
    &kGridCellBackgroundName,
    &kGridCellFont,
    &kGridCellFontName,
    &kGridCellTextColour,
    &kGridCellTextColourName,
    &kGridWidth,
    &kGridWidthName,
    &kGridApplyToAll,
    &kGridDefaultLook,
    &kGridTickOne,
    &kAlignLeft,
    &kAlignRight,
    &kAlignCenter,
    &kLayoutPassedOver,
    &kLayoutMessageName,
    &kAboutDescription,
    &kRemindersCaption,
    &kRemindersListName,
    &kReminderIssue,
    &kReminderSubIssue,
    &kReminderProduct,
    &kReminderSubject,
    &kReminderDate,
    &kReminderStatus,
    &kRemindersNoneDue,
    &kRemindersAtStartup,
    &kRemindersClose,
    &kNewDatabaseQuestion,
    &kNewDatabaseUnwritable,
    &kMainTableMissing,
    &kFolderMissing,
    &kNoDatabaseOpen,
    &kNoIssuesHere,
    &kNoIssueMatches,
    &kSearchIssues,
    &kSearchAllProducts,
    &kSearchCount,
    &kCloseSearch,
    &kSortAscending,
    &kSortDescending,
    &kSortTableOrder,
    &kSharedDatabase,
    &kIssueHeldElsewhere,
};

}  // namespace quorvel::store::texts
