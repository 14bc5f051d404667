#include "browser/empty_grid_message.h"

#include "browser/filter_text.h"
#include "browser/find_bar.h"  // issue_search.h needs the whole bar
#include "browser/issue_browser.h"
#include "browser/issue_search.h"
#include "store/program_texts.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QPainter>

#include <exception>

namespace quorvel::browser {

namespace {

// Room kept between the sentence and the viewport's edges.
constexpr int kMarginPixels = 12;

// Whether the quick search or the main table's filter narrows the grid
// beyond the product chosen.
bool narrowedBeyondProduct(IssueBrowser& browser) {
    if (const IssueSearch* search = browser.search(); search != nullptr && search->isOpen()) {
        return true;
    }
    if (!browser.mainTable().Filtered()) {
        return false;
    }
    const QString text = browser.mainFilterText();
    const QString product = browser.productList().selected();
    return !text.isEmpty() && (product.isNull() || text != productFilter(product));
}

MainGridState mainGridState(IssueBrowser& browser) {
    if (!browser.mainTable().Active()) {
        return MainGridState::NoDatabase;
    }
    if (browser.mainModel().rowCount() > 0) {
        return MainGridState::IssuesShown;
    }
    return narrowedBeyondProduct(browser) ? MainGridState::NoMatch : MainGridState::NoIssue;
}

}  // namespace

EmptyGridMessage::EmptyGridMessage(QAbstractItemView& view, Sentence sentence, QObject* parent)
    : QObject(parent), view_(view), sentence_(std::move(sentence)) {
    view_.viewport()->installEventFilter(this);
    refresh();
}

void EmptyGridMessage::refresh() {
    QString sentence;
    try {
        sentence = sentence_();
    } catch (const std::exception&) {
        // Refreshing runs from the view's signals and its painting, where no
        // failure may go on; a sentence that cannot be had stays as it was.
        return;
    }
    if (sentence == shown_) {
        return;
    }
    shown_ = std::move(sentence);
    view_.setAccessibleDescription(shown_);
    view_.viewport()->update();
}

bool EmptyGridMessage::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_.viewport() || event->type() != QEvent::Paint || viewPainting_) {
        return QObject::eventFilter(watched, event);
    }
    // A sentence whose words changed without a change of the rows (another
    // language chosen) is brought up to date at the next painting.
    refresh();
    if (shown_.isEmpty()) {
        return QObject::eventFilter(watched, event);
    }
    // The view paints first, through the filters behind this one; the
    // sentence then goes over it, within the same paint event.
    viewPainting_ = true;
    QCoreApplication::sendEvent(watched, event);
    viewPainting_ = false;
    paintSentence();
    return true;
}

void EmptyGridMessage::paintSentence() {
    QWidget* viewport = view_.viewport();
    QPainter painter(viewport);
    painter.setPen(view_.palette().color(QPalette::PlaceholderText));
    painter.setFont(view_.font());
    painter.drawText(
        viewport->rect().adjusted(kMarginPixels, kMarginPixels, -kMarginPixels, -kMarginPixels),
        Qt::AlignCenter | Qt::TextWordWrap, shown_);
}

QString mainGridSentence(MainGridState state) {
    switch (state) {
        case MainGridState::NoDatabase:
            return store::shownText(store::texts::kNoDatabaseOpen);
        case MainGridState::NoIssue:
            return store::shownText(store::texts::kNoIssuesHere);
        case MainGridState::NoMatch:
            return store::shownText(store::texts::kNoIssueMatches);
        case MainGridState::IssuesShown:
            break;
    }
    return QString();
}

EmptyGridMessage* showMainGridMessage(IssueBrowser& browser, QAbstractItemView& grid) {
    auto* message = new EmptyGridMessage(
        grid, [&browser] { return mainGridSentence(mainGridState(browser)); }, &browser);
    const auto refresh = [message] { message->refresh(); };
    IssueTableModel& rows = browser.mainModel();
    QObject::connect(&rows, &QAbstractItemModel::modelReset, message, refresh);
    QObject::connect(&rows, &QAbstractItemModel::rowsInserted, message, refresh);
    QObject::connect(&rows, &QAbstractItemModel::rowsRemoved, message, refresh);
    // The product chosen tells a column filter from the product's own.
    QObject::connect(&browser.productList().widget(), &QListWidget::itemSelectionChanged, message,
                     refresh);
    return message;
}

}  // namespace quorvel::browser
