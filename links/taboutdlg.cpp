#include "links/taboutdlg.h"

#include "store/program_texts.h"
#include "translation/following_texts.h"
#include "widgets/form_builder.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr int kNameSize = 24;
constexpr int kIconSize = 48;
// The opening starts at this fraction of the box's size.
constexpr double kStartScale = 0.1;

QLabel* label(const char* name, const QString& text, QWidget* parent) {
    auto* l = quorvel::widgets::named(new QLabel(text, parent), name);
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return l;
}

}  // namespace

TAboutDlg::TAboutDlg(const QString& versionText, const QString& supportEmail, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("aboutdlg"));
    setWindowTitle(QStringLiteral("Quorvel"));
    setModal(true);

    lbl_programname = label("lbl_programname", QStringLiteral("Quorvel"), this);
    QFont nameFont = lbl_programname->font();
    nameFont.setPixelSize(kNameSize);
    nameFont.setBold(true);
    lbl_programname->setFont(nameFont);
    // The box is kept once made: its texts follow later changes of language.
    lbl_description = label("lbl_description", QString(), this);
    quorvel::translation::showFollowingLanguage(*lbl_description, "text",
                                                quorvel::store::texts::kAboutDescription);
    lbl_version = label("lbl_version", versionText, this);
    lbl_email = label("lbl_email", supportEmail, this);
    btn_ok = new QPushButton(this);
    quorvel::translation::showFollowingLanguage(*btn_ok, "text", quorvel::store::texts::kOkButton);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setDefault(true);
    connect(btn_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("lbl_icon"));
    const QIcon programIcon = parent ? parent->windowIcon() : QApplication::windowIcon();
    icon->setPixmap(programIcon.pixmap(kIconSize, kIconSize));

    auto* texts = new QVBoxLayout;
    texts->addWidget(lbl_programname);
    texts->addWidget(lbl_description);
    texts->addWidget(lbl_version);
    texts->addWidget(lbl_email);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    adjustSize();
}

void TAboutDlg::setSupportEmail(const QString& address) {
    lbl_email->setText(address);
}

void TAboutDlg::execute() {
    exec();
}

void TAboutDlg::showEvent(QShowEvent* event) {
    // The base class places the box first, so startOpening() reads its final position. Spontaneous
    // events come from the window system, for example when a minimised window is restored, and
    // must not replay the animation.
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        startOpening();
    }
}

void TAboutDlg::startOpening() {
    // The last showing's animation is still a child of the box. It goes first, so that two
    // animations never drive the same geometry.
    if (opening_ != nullptr) {
        opening_->stop();
        delete opening_;
    }
    const QRect full = geometry();
    // A box of 400 by 200 starts at 40 by 20. A side that would be cut down to 0 becomes 1, so the
    // start rectangle is never empty.
    const QSize small(std::max(1, static_cast<int>(full.width() * kStartScale)),
                      std::max(1, static_cast<int>(full.height() * kStartScale)));
    QRect start(QPoint(0, 0), small);
    start.moveCenter(full.center());
    // The layout would hold the box at its minimum size; it lets go while the
    // box grows.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    // With its minimum size in force the box would refuse the small sizes of the first steps. The
    // old value is kept for the finished handler.
    const QSize minimum = minimumSize();
    setMinimumSize(0, 0);
    opening_ = new QPropertyAnimation(this, "geometry", this);
    opening_->setDuration(kOpeningMs);
    opening_->setStartValue(start);
    opening_->setEndValue(full);
    opening_->setEasingCurve(QEasingCurve::OutCubic);
    // The handler runs after this method has returned, so it holds copies of both values.
    connect(opening_, &QPropertyAnimation::finished, this, [this, minimum, full] {
        setGeometry(full);
        setMinimumSize(minimum);
        layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    });
    // Shrunk at once, so that the box does not appear at full size before the first animation
    // step.
    setGeometry(start);
    opening_->start();
}
