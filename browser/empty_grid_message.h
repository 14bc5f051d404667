#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAbstractItemView;

namespace quorvel::browser {

class IssueBrowser;

// A sentence painted in a grid while it shows no rows, telling what to do
// next: word-wrapped and centred in the viewport, over what the view painted
// there, in the palette's placeholder text colour. Screen readers, which see
// no painting, read it as the grid's accessible description. The sentence is
// asked for at each refresh(); an empty one shows nothing.
class EmptyGridMessage : public QObject {
  public:
    using Sentence = std::function<QString()>;

    // `view` outlives the message.
    EmptyGridMessage(QAbstractItemView& view, Sentence sentence, QObject* parent = nullptr);

    // Asks for the sentence again; a changed one is painted and told.
    void refresh();
    const QString& shown() const { return shown_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void paintSentence();

    QAbstractItemView& view_;
    Sentence sentence_;
    QString shown_;
    // The view is painting the event that the message paints over.
    bool viewPainting_ = false;
};

// What the main grid says while it shows no issue.
enum class MainGridState {
    NoDatabase,   // no main table open
    NoIssue,      // none of the product chosen, or none in the table
    NoMatch,      // none that passes a column filter or the quick search
    IssuesShown,  // says nothing
};
QString mainGridSentence(MainGridState state);

// The main grid's message, following the browser's main table, its rows, the
// product chosen, the filter and the quick search. Owned by the browser.
EmptyGridMessage* showMainGridMessage(IssueBrowser& browser, QAbstractItemView& grid);

}  // namespace quorvel::browser
