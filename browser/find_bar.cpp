#include "browser/find_bar.h"

#include "store/program_texts.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace quorvel::browser {

namespace texts = store::texts;

FindBar::FindBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("findbar"));
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("ed_search"));
    box_->setAccessibleName(store::shownText(texts::kSearchIssues));
    box_->setPlaceholderText(store::shownText(texts::kSearchIssues));
    box_->setClearButtonEnabled(true);
    allProducts_ = new QCheckBox(store::shownText(texts::kSearchAllProducts), this);
    allProducts_->setObjectName(QStringLiteral("cb_allproducts"));
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("lbl_searchcount"));
    count_->setTextFormat(Qt::PlainText);
    countFormat_ = store::shownText(texts::kSearchCount);
    close_ = new QPushButton(store::shownText(texts::kCloseSearch), this);
    close_->setObjectName(QStringLiteral("btn_closesearch"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box_, 1);
    layout->addWidget(allProducts_);
    layout->addWidget(count_);
    layout->addWidget(close_);

    typing_ = new QTimer(this);
    typing_->setSingleShot(true);
    typing_->setInterval(kTypingPauseMs);
    connect(box_, &QLineEdit::textEdited, typing_, qOverload<>(&QTimer::start));
    connect(typing_, &QTimer::timeout, this, [this] { emit wordsChanged(box_->text()); });
    connect(allProducts_, &QCheckBox::toggled, this, &FindBar::allProductsToggled);
    connect(close_, &QPushButton::clicked, this, &FindBar::closeRequested);
    box_->installEventFilter(this);
    hide();
}

void FindBar::open() {
    show();
    box_->setFocus(Qt::ShortcutFocusReason);
    box_->selectAll();
}

void FindBar::dismiss() {
    typing_->stop();
    hide();
}

QString FindBar::words() const {
    return box_->text();
}

bool FindBar::allProducts() const {
    return allProducts_->isChecked();
}

void FindBar::untickAllProducts() {
    const QSignalBlocker quiet(allProducts_);
    allProducts_->setChecked(false);
}

void FindBar::showCount(int found, int of) {
    found_ = found;
    of_ = of;
    count_->setText(countFormat_.arg(QString::number(found_), QString::number(of_)));
}

void FindBar::setCountFormat(const QString& format) {
    countFormat_ = format;
    showCount(found_, of_);
}

bool FindBar::typingPending() const {
    return typing_->isActive();
}

void FindBar::flushTyping() {
    if (typing_->isActive()) {
        typing_->stop();
        emit wordsChanged(box_->text());
    }
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            emit closeRequested();
            return true;
        }
        // Reached by the keyboard, the box's words are selected, so typing
        // replaces them; after the focus event, which places the cursor
        // itself. A click places the cursor where it points, as in any box.
        if (event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
            QTimer::singleShot(0, box_, &QLineEdit::selectAll);
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quorvel::browser
