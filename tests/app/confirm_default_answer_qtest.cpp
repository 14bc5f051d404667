// The program's question box: Enter gives its default answer, which a
// question that destroys something makes No, and the detail stands under the
// text as plain text. The boxes are the real ones, answered with Enter or Esc
// as soon as they show.

#include "app/qt_desktop_services.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <optional>

using quorvel::app::QtDesktopServices;
using Default = quorvel::widgets::DesktopServices::DefaultAnswer;

namespace {

struct ShownBox {
    QString text;
    Qt::TextFormat format;
    std::optional<QMessageBox::StandardButton> defaultButton;
};

// Notes each message box as it shows, then presses `key` in it.
class KeyAnswer : public QObject {
  public:
    explicit KeyAnswer(Qt::Key key) : key_(key) { qApp->installEventFilter(this); }
    ~KeyAnswer() override { qApp->removeEventFilter(this); }

    QList<ShownBox> shown;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box != nullptr && event->type() == QEvent::Show) {
            std::optional<QMessageBox::StandardButton> defaultButton;
            if (box->defaultButton() != nullptr) {
                defaultButton = box->standardButton(box->defaultButton());
            }
            shown.append({box->text(), box->textFormat(), defaultButton});
            const Qt::Key key = key_;
            QMetaObject::invokeMethod(
                box, [box, key] { QTest::keyClick(box, key); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    Qt::Key key_;
};

}  // namespace

class ConfirmDefaultAnswerTest : public QObject {
    Q_OBJECT

  private slots:
    void keysGiveTheDefaultOrNo_data();
    void keysGiveTheDefaultOrNo();
};

void ConfirmDefaultAnswerTest::keysGiveTheDefaultOrNo_data() {
    QTest::addColumn<Default>("defaultAnswer");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("shownText");
    const QString named = "m9 <b>Crash</b> on save\nIt has no sub-issues.";
    QTest::newRow("Enter with No the default")
        << Default::No << int(Qt::Key_Return) << named << false << "Are you sure?\n" + named;
    QTest::newRow("Enter with Yes the default")
        << Default::Yes << int(Qt::Key_Return) << QString() << true << "Are you sure?";
    QTest::newRow("Esc") << Default::Yes << int(Qt::Key_Escape) << named << false
                         << "Are you sure?\n" + named;
}

void ConfirmDefaultAnswerTest::keysGiveTheDefaultOrNo() {
    QFETCH(Default, defaultAnswer);
    QFETCH(int, key);
    QFETCH(QString, detail);
    QFETCH(bool, yes);
    QFETCH(QString, shownText);
    QtDesktopServices services;
    KeyAnswer answer(static_cast<Qt::Key>(key));
    QCOMPARE(services.confirm(nullptr, "Confirm", "Are you sure?", detail, defaultAnswer), yes);
    QCOMPARE(answer.shown.size(), 1);
    const ShownBox& box = answer.shown.first();
    QCOMPARE(box.text, shownText);
    QCOMPARE(box.format, Qt::PlainText);
    QVERIFY(box.defaultButton.has_value());
    QCOMPARE(*box.defaultButton, defaultAnswer == Default::No ? QMessageBox::No : QMessageBox::Yes);
}

QTEST_MAIN(ConfirmDefaultAnswerTest)
#include "confirm_default_answer_qtest.moc"
