#include "editors/tsubissuefrm.h"

#include <QGridLayout>
#include <QLabel>

Tsubissuefrm::Tsubissuefrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("subissuefrm"));
    setWindowTitle(QStringLiteral("Sub Issue Record"));
    setModal(true);

    subjectlbl = new QLabel(QStringLiteral("Subject"), this);
    subjectlbl->setObjectName(QStringLiteral("subjectlbl"));
    detailslbl = new QLabel(QStringLiteral("Details"), this);
    detailslbl->setObjectName(QStringLiteral("detailslbl"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(subjectlbl, 0, 0);
    layout->addWidget(detailslbl, 1, 0);
}

QString Tsubissuefrm::subjectCaption() const {
    return subjectlbl->text();
}

QString Tsubissuefrm::detailsCaption() const {
    return detailslbl->text();
}
