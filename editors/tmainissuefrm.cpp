#include "editors/tmainissuefrm.h"

#include <QGridLayout>
#include <QLabel>

Tmainissuefrm::Tmainissuefrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mainissuefrm"));
    setWindowTitle(QStringLiteral("Main Issue Record"));
    setModal(true);

    subjectlbl = new QLabel(QStringLiteral("Subject"), this);
    subjectlbl->setObjectName(QStringLiteral("subjectlbl"));
    detailslbl = new QLabel(QStringLiteral("Details"), this);
    detailslbl->setObjectName(QStringLiteral("detailslbl"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(subjectlbl, 0, 0);
    layout->addWidget(detailslbl, 1, 0);
}

QString Tmainissuefrm::subjectCaption() const {
    return subjectlbl->text();
}

QString Tmainissuefrm::detailsCaption() const {
    return detailslbl->text();
}
