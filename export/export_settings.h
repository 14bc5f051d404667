#pragma once

// What every exported document looks like: the texts, colours, fonts and
// measures the export of both grids shares.

namespace quorvel::exports {

inline constexpr char kTrueText[] = "True";
inline constexpr char kFalseText[] = "False";
// Ends a value cut to fit its cell or column.
inline constexpr char kCutMark[] = "...";
inline constexpr char kCreatedCaption[] = "Created:";
inline constexpr char kRecordsCaption[] = "Records:";

// Value formats (the letters of the program's date patterns).
inline constexpr char kDateFormat[] = "yyyy.MM.dd.";
inline constexpr char kTimeFormat[] = "h:mm";
inline constexpr char kDateTimeFormat[] = "h:mm yyyy.MM.dd.";

// An RGB colour.
struct Rgb {
    unsigned char red;
    unsigned char green;
    unsigned char blue;
};

// HTML page and table, also the grid colours of Rich Text.
inline constexpr Rgb kPageColour{255, 255, 255};
inline constexpr Rgb kTextColour{0, 0, 0};
inline constexpr Rgb kLinkColour{255, 0, 0};
inline constexpr Rgb kVisitedLinkColour{0, 255, 255};
inline constexpr Rgb kActiveLinkColour{0, 0, 255};
inline constexpr Rgb kTableColour{207, 255, 255};  // $00FFFFCF
inline constexpr Rgb kAlternateRowColour{255, 255, 255};
inline constexpr Rgb kHeaderColour{153, 102, 51};  // $00336699
inline constexpr Rgb kHeaderTextColour{255, 255, 255};
inline constexpr char kHtmlFontFace[] = "Arial,Helvetica";

// Rich Text and Word: measures in twips.
inline constexpr char kRtfFontName[] = "MS Sans Serif";
inline constexpr int kRtfFontPoints = 8;
inline constexpr int kRtfCellWidth = 1400;
inline constexpr int kRtfTopMargin = 101;
inline constexpr int kRtfBottomMargin = 101;
inline constexpr int kRtfLeftMargin = 461;
inline constexpr int kRtfRightMargin = 562;

// Excel.
inline constexpr double kExcelMarginInches = 0.3;
inline constexpr int kExcelColumnWidthChars = 20;
inline constexpr char kExcelFontName[] = "MS Sans Serif";
inline constexpr int kExcelFontPoints = 8;
inline constexpr char kExcelFooter[] = "&P";  // the page number

// Plain text: a column is as wide as its field, but not wider than this.
inline constexpr int kTextColumnMaxWidth = 40;

}  // namespace quorvel::exports
