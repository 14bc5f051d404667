/*
 * Builds a small fixed-size window in code and gets it onto the screen before the event loop is
 * running. The constructor stacks a name label above a row of three equally scaled icons, and
 * showAndPaint then places, shows and paints the result. The layout takes ownership of nothing but
 * positions: the labels are children of the window and go with it.
 */
#include "app/tsplashfrm.h"

#include "app/app_resources.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
constexpr int kNamePixelSize = 32;
constexpr int kPictureSize = 48;

QLabel* picture(const char* resource, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(
        QPixmap(QString::fromLatin1(resource))
            .scaled(kPictureSize, kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    label->setAlignment(Qt::AlignCenter);
    return label;
}
}  // namespace

}  // namespace quorvel::app

using namespace quorvel::app;

Tsplashfrm::Tsplashfrm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    // Comes before the icons are loaded, because a ":/" path that is not registered gives a null
    // pixmap and so a label without a picture.
    ensureAppResources();
    setObjectName(QStringLiteral("splashfrm"));
    setFixedSize(kClientWidth, kClientHeight);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    namelbl = new QLabel(QStringLiteral("Quorvel"), this);
    namelbl->setObjectName(QStringLiteral("namelbl"));
    QFont nameFont = namelbl->font();
    nameFont.setPixelSize(kNamePixelSize);
    nameFont.setBold(true);
    namelbl->setFont(nameFont);
    QPalette grey = namelbl->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    namelbl->setPalette(grey);
    namelbl->setAlignment(Qt::AlignCenter);

    auto* pictures = new QHBoxLayout;
    pictures->addWidget(picture(":/icons/quorvel.png", this));
    pictures->addWidget(picture(":/icons/bug.png", this));
    pictures->addWidget(picture(":/icons/database.png", this));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->addWidget(namelbl);
    layout->addLayout(pictures);
}

void Tsplashfrm::showAndPaint() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->geometry();
        // On a 1920 x 1080 screen at the origin, center() is (959, 539), so the window goes to
        // (827, 465). The geometry carries the screen's own offset, which keeps this right when
        // the primary screen does not start at (0, 0).
        move(area.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
    }
    show();
    repaint();
    // Handles the pending window-system events without waiting for exec(). Clicks and keys stay
    // queued, so no input handler runs in the middle of start-up.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
