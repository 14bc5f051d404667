#include "links/tdatasetexportdialog.h"

#include "store/program_texts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using quorvel::links::ExportChoice;
using quorvel::store::shownText;
namespace texts = quorvel::store::texts;

namespace {

// A control named by a caption, as screen readers say it: without the
// shortcut's marker and the blanks around it.
QString spokenName(QString caption) {
    return caption.remove(u'&').trimmed();
}

}  // namespace

TDataSetExportDialog::TDataSetExportDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(shownText(texts::kExportCaption));
    setModal(true);

    formatsgroup = new QGroupBox(shownText(texts::kExportFormats), this);
    formatsgroup->setObjectName(QStringLiteral("formatsgroup"));
    lb_formats = new QListWidget(formatsgroup);
    lb_formats->setObjectName(QStringLiteral("lb_formats"));
    lb_formats->addItems(quorvel::links::exportFormatCaptions());
    // Screen readers name the list by its group.
    lb_formats->setAccessibleName(spokenName(formatsgroup->title()));
    auto* groupLayout = new QVBoxLayout(formatsgroup);
    groupLayout->addWidget(lb_formats);

    rb_viewonly = new QRadioButton(shownText(texts::kExportViewOnly), this);
    rb_viewonly->setObjectName(QStringLiteral("rb_viewonly"));
    rb_tofile = new QRadioButton(shownText(texts::kExportToFile), this);
    rb_tofile->setObjectName(QStringLiteral("rb_tofile"));
    rb_viewonly->setChecked(true);

    btn_export = new QPushButton(shownText(texts::kExportButton), this);
    btn_export->setObjectName(QStringLiteral("btn_export"));
    btn_export->setDefault(true);
    btn_cancel = new QPushButton(shownText(texts::kDialogCancel), this);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_export);
    buttons->addWidget(btn_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(formatsgroup, 1);
    layout->addWidget(rb_viewonly);
    layout->addWidget(rb_tofile);
    layout->addLayout(buttons);

    connect(lb_formats, &QListWidget::currentRowChanged, this, [this] { formatChanged(); });
    connect(lb_formats, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(btn_export, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    setChoice(ExportChoice());
}

void TDataSetExportDialog::setChoice(const ExportChoice& choice) {
    lb_formats->setCurrentRow(choice.format);
    (choice.viewOnly ? rb_viewonly : rb_tofile)->setChecked(true);
    // setCurrentRow() signals a change of row only, so the buttons are updated here for the case
    // that the row stays the same.
    formatChanged();
}

ExportChoice TDataSetExportDialog::choice() const {
    // Disabled radio buttons keep their state, so with the clipboard selected viewOnly carries no
    // meaning. TDataSetExport::execute() therefore looks at the format first.
    return ExportChoice{lb_formats->currentRow(), rb_viewonly->isChecked()};
}

void TDataSetExportDialog::formatChanged() {
    const bool document = lb_formats->currentRow() != quorvel::links::clipboardFormatIndex();
    rb_viewonly->setEnabled(document);
    rb_tofile->setEnabled(document);
}
