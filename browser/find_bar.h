#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace quorvel::browser {

// The quick search's bar over the main grid: the words to look for, whether
// to look in all products, how many issues are found, and its close button.
// It tells of the words once the typing pauses, and of Esc in its box and the
// close button as a wish to close; what a search does is the caller's.
class FindBar : public QWidget {
    Q_OBJECT
    // "%1 of %2 issues" in the language shown; the count is shown anew when
    // it changes, so the window's language reaches it.
    Q_PROPERTY(QString countFormat READ countFormat WRITE setCountFormat)
  public:
    // How long after the last key the words are searched for: typing a word
    // searches once, not for each of its letters.
    static constexpr int kTypingPauseMs = 250;

    explicit FindBar(QWidget* parent = nullptr);

    QLineEdit* searchBox() const { return box_; }
    QCheckBox* allProductsBox() const { return allProducts_; }
    QLabel* countLabel() const { return count_; }
    QPushButton* closeButton() const { return close_; }

    // Shows the bar and gives its box the focus with its text selected, so
    // what is typed next replaces it.
    void open();
    // Hides the bar; the words stay for the next opening, but are not
    // searched for until they change.
    void dismiss();
    QString words() const;
    bool allProducts() const;
    // Unticks "All products" without telling of it.
    void untickAllProducts();
    // "N of M issues": N found among M the grid would show without the search.
    void showCount(int found, int of);
    QString countFormat() const { return countFormat_; }
    void setCountFormat(const QString& format);
    // Whether words typed wait for the pause.
    bool typingPending() const;
    // Ends a pause at once: the words are told now when they were waiting.
    void flushTyping();

  signals:
    // The words to look for, after a pause in the typing; empty: none.
    void wordsChanged(const QString& words);
    void allProductsToggled(bool on);
    // Esc in the box or "Close search".
    void closeRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* box_;
    QCheckBox* allProducts_;
    QLabel* count_;
    QPushButton* close_;
    QTimer* typing_;
    QString countFormat_;
    int found_ = 0;
    int of_ = 0;
};

}  // namespace quorvel::browser
