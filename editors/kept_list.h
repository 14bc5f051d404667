#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

namespace quorvel::store {
class TextCodec;
}

namespace quorvel::editors {

// Whether `list` holds `text`, ignoring letter case, as the editors decide
// whether a value is new.
bool containsIgnoringCase(const QStringList& list, const QString& text);

// Replaces a combo box's drop-down list; the text in its edit box stays.
void replaceItemsKeepingText(QComboBox& box, const QStringList& items);

// A list file of the program folder ("priority.dat", "severity.dat",
// "result.dat"), the editor's kept copy of its entries, and the combo box it
// feeds. The kept list decides whether a typed value is new, and is what is
// written back; it keeps its content between shows unless a show reloads it.
class KeptList {
  public:
    KeptList(QString fileName, QComboBox& box);

    const QString& fileName() const { return fileName_; }
    const QStringList& entries() const { return entries_; }

    // The show step: when the file exists, its lines replace the kept list and
    // the box's drop-down list; the box's text stays. A missing file leaves both
    // as they were. A file that cannot be read (store::readListFile) is raised,
    // and learning stops until a show reads the file again.
    void reload(const QString& programFolder, const store::TextCodec& codec);

    // OK's learning step: a non-empty box text that the kept list lacks
    // (ignoring letter case) is appended to the kept list and the drop-down list,
    // and the whole kept list is written to the file. A refused write raises
    // quorvel::Exception("Cannot create file <path>") and takes the value back
    // out of both lists, so that the next learning tries the file again. After
    // a reload that could not read the file nothing is learned, so the file is
    // never rewritten from less than it holds.
    void learn(const QString& programFolder, const store::TextCodec& codec);

  private:
    QString path(const QString& programFolder) const;

    QString fileName_;
    QComboBox& box_;
    QStringList entries_;
    bool fileUnread_ = false;
};

}  // namespace quorvel::editors
