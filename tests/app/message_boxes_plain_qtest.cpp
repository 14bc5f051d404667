// Every message box shows its text as plain text, so a text from a table, a
// settings file or a failure that looks like HTML is shown as written: Qt would
// otherwise render it and load what it names. The boxes are the real ones of
// the running program, answered as soon as they show.

#include "app/application_windows.h"
#include "app/qt_desktop_services.h"
#include "app/startup_sequence.h"
#include "engine/table/dbf_table.h"
#include "settings/tsettingfrm.h"
#include "store/issue_schema.h"
#include "tests/support/recording_desktop_services.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace quorvel;

namespace {

// One box as it showed.
struct ShownBox {
    Qt::TextFormat format;
    QString text;
};

// Watches the application for message boxes: notes each one as it shows and
// then answers it with `answer` (or its only button).
class BoxWatcher : public QObject {
  public:
    explicit BoxWatcher(QMessageBox::StandardButton answer = QMessageBox::Ok) : answer_(answer) {
        qApp->installEventFilter(this);
    }
    ~BoxWatcher() override { qApp->removeEventFilter(this); }

    QList<ShownBox> shown;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box != nullptr && event->type() == QEvent::Show) {
            shown.append({box->textFormat(), box->text()});
            QAbstractButton* button = box->button(answer_);
            if (button == nullptr) {
                button = box->buttons().value(0);
            }
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QMessageBox::StandardButton answer_;
};

// Recording desktop services whose information and error boxes are the
// program's own.
class RealBoxes : public widgets::RecordingDesktopServices {
  public:
    void showInformation(QWidget* parent, const QString& title, const QString& text) override {
        RecordingDesktopServices::showInformation(parent, title, text);
        boxes_.showInformation(parent, title, text);
    }
    void showError(QWidget* parent, const QString& title, const QString& text) override {
        RecordingDesktopServices::showError(parent, title, text);
        boxes_.showError(parent, title, text);
    }

  private:
    app::QtDesktopServices boxes_;
};

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void writeStatusTable(const QString& path, const std::string& name, const std::string& colour) {
    namespace s = store::status_table;
    engine::TDbfNtxTable table("status");
    table.SetDBFFileName(QFile::encodeName(path).toStdString());
    for (const store::FieldDefinition& field : s::kFields) {
        table.DBFFieldDefs().Add(field.name, field.type, field.width);
    }
    table.CreateTable();
    table.SetAccessMode(store::table_settings::kAccessMode);
    table.Open();
    table.Append();
    table.SetEditText(s::NAME, name);
    table.SetEditText(s::COLOR, colour);
    table.Post();
    table.Close();
}

enum class Route { Information, Error, StartUp, ColourCommand };

}  // namespace

Q_DECLARE_METATYPE(Route)

class MessageBoxesPlainTest : public QObject {
    Q_OBJECT

  private slots:
    void boxShowsTheTextAsWritten_data() {
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("text");  // what the box must show, at least
        QTest::newRow("information box") << Route::Information << "<b>x</b> told";
        QTest::newRow("error box") << Route::Error << "Exception: <img src=missing.png>";
        QTest::newRow("start-up failure from the settings file") << Route::StartUp << "<b>x</b>";
        QTest::newRow("colour command on a status colour that is no colour")
            << Route::ColourCommand << "EConvertError: '<b>x</b>' is not a valid integer value";
    }

    void boxShowsTheTextAsWritten() {
        QFETCH(Route, route);
        QFETCH(QString, text);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString program = folder.path() + u'/';
        RealBoxes services;
        BoxWatcher watcher;
        switch (route) {
            case Route::Information:
                services.showInformation(nullptr, "Information", text);
                break;
            case Route::Error:
                services.showError(nullptr, "Error", text);
                break;
            case Route::StartUp: {
                writeFile(program + "Quorvel.ini", "[Settings]\nCodePage=" + text.toUtf8() + "\n");
                app::ApplicationWindows windows =
                    app::createApplicationWindows(program, services, app::programStartupSequence());
                break;
            }
            case Route::ColourCommand: {
                writeStatusTable(program + "status.dbf", "New", "<b>x</b>");
                app::ApplicationWindows windows = app::createApplicationWindows(program, services);
                windows.settingfrm->show();
                QVERIFY(windows.settingfrm->Opencolorschemeforselection1->isEnabled());
                windows.settingfrm->Opencolorschemeforselection1->trigger();
                windows.settingfrm->reject();
                break;
            }
        }
        QVERIFY(!watcher.shown.isEmpty());
        bool found = false;
        for (const ShownBox& box : watcher.shown) {
            QCOMPARE(box.format, Qt::PlainText);
            found = found || box.text.contains(text);
        }
        QVERIFY2(found, qPrintable(watcher.shown.first().text));
    }

    void questionShowsTheTextAsWrittenAndGivesTheAnswer_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
    }

    void questionShowsTheTextAsWrittenAndGivesTheAnswer() {
        QFETCH(int, answer);
        QFETCH(bool, yes);
        app::QtDesktopServices services;
        BoxWatcher watcher(static_cast<QMessageBox::StandardButton>(answer));
        QCOMPARE(services.confirm(nullptr, "Confirm", "Delete <b>x</b>?"), yes);
        QCOMPARE(watcher.shown.size(), 1);
        QCOMPARE(watcher.shown.first().format, Qt::PlainText);
        QVERIFY(watcher.shown.first().text.startsWith("Delete <b>x</b>?"));
    }
};

QTEST_MAIN(MessageBoxesPlainTest)
#include "message_boxes_plain_qtest.moc"
