#pragma once

#include "links/column_layout.h"

#include <QDialog>
#include <QFont>
#include <QHash>
#include <QStringList>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QSpinBox;

namespace quorvel::widgets {
class DesktopServices;
}

// The grid set-up dialog "Grid setup": the grid's columns in the grid's order,
// ticked, followed by the table's other fields, not ticked. The user ticks and
// unticks fields (also all at once from the list's context menu), drags them
// (or moves them with two buttons) into another order, and sets for the
// selected field its title's caption, alignment, background and font, its
// cells' alignment, background and font, and its width in characters; "Apply
// to All" gives the selected field's settings, all but the caption, to every
// field. The dialog only edits a copy: what it ends with is read by whoever
// showed it, after "&OK". "&OK" needs at least one ticked field.
class TSetDBGridDialog : public QDialog {
    Q_OBJECT
  public:
    // The grid the dialog sets up.
    struct Grid {
        quorvel::links::ColumnLayout shown;  // its columns, in its order
        QStringList otherFields;             // the table's fields it does not show
        int characterWidth = 8;              // pixels of an average character of its cells
        int defaultWidth = 64;               // pixels of a column without a width of its own
        QFont titleFont;                     // its own title font
        QFont cellFont;                      // its own cell font
        // The title each field's column shows in the grid now (a language's),
        // for a field the user has given no caption of its own.
        QHash<QString, QString> shownTitles;
    };

    explicit TSetDBGridDialog(quorvel::widgets::DesktopServices& services,
                              QWidget* parent = nullptr);

    void setGrid(const Grid& grid);
    // The ticked fields in the listed order, with their settings.
    quorvel::links::ColumnLayout layout() const;
    // The fields as listed, and which of them are ticked.
    QStringList listedFields() const;
    QStringList tickedFields() const;

    QListWidget* lv_fields;
    QMenu* fieldsmenu;
    QAction* SelectAll1;
    QAction* UnselectAll1;
    QAction* InvertSelection1;
    QPushButton* btn_up;
    QPushButton* btn_down;

    QGroupBox* titlegroup;
    QLineEdit* ed_caption;
    QComboBox* cb_titlealign;
    QPushButton* btn_titlecolor;
    QPushButton* btn_titlefont;
    QPushButton* btn_titlefontcolor;
    QLabel* lbl_titlesample;

    QGroupBox* cellgroup;
    QComboBox* cb_cellalign;
    QPushButton* btn_cellcolor;
    QPushButton* btn_cellfont;
    QPushButton* btn_cellfontcolor;
    QLabel* lbl_cellsample;

    QSpinBox* se_width;
    QPushButton* btn_applyall;
    QPushButton* btn_defaultlook;
    QPushButton* btn_ok;
    QPushButton* btn_cancel;

  private:
    enum class Part { Title, Cells };

    void buildControls();
    void connectControls();
    QListWidgetItem* addField(const QString& field, bool ticked);
    quorvel::links::ColumnSetting* currentSetting();
    void showCurrent();
    void showSamples();
    // The title a column shows without a caption of the user's.
    QString defaultTitle(const quorvel::links::ColumnSetting& setting) const;
    void updateButtons();

    void setAllTicked(bool ticked);
    void invertTicks();
    void moveCurrent(int step);
    void editCaption(const QString& caption);
    void chooseAlignment(Part part, int index);
    void chooseBackground(Part part);
    void chooseFont(Part part);
    void chooseTextColour(Part part);
    void changeWidth(int characters);
    void applyToAll();
    void restoreDefaultLook();

    quorvel::widgets::DesktopServices& services_;
    QHash<QString, quorvel::links::ColumnSetting> settings_;
    int characterWidth_ = 8;
    int defaultWidth_ = 64;
    QFont titleFont_;
    QFont cellFont_;
    QHash<QString, QString> shownTitles_;
    bool showing_ = false;  // controls are being filled, not edited
};
