#include "browser/issue_table_settings.h"
#include "editors/date_picker.h"
#include "editors/read_only_check_box.h"
#include "engine/field_codec.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QImage>
#include <QLocale>
#include <QTest>

using quorvel::editors::DatePicker;
using quorvel::editors::ReadOnlyCheckBox;

class DatePickerTest : public QObject {
    Q_OBJECT

  private slots:
    // The pickers, the grids and the detail lines show one date alike.
    void aPickerShowsADateAsTheGridsDo_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("C, whose short form names the month") << "C"
                                                             << "3 02 2025";
        QTest::newRow("English (US)") << "en_US"
                                      << "2/3/2025";
        QTest::newRow("English (UK)") << "en_GB"
                                      << "03/02/2025";
        QTest::newRow("German") << "de_DE"
                                << "03.02.2025";
        QTest::newRow("French") << "fr_FR"
                                << "03/02/2025";
        QTest::newRow("Japanese") << "ja_JP"
                                  << "2025/02/03";
    }

    void aPickerShowsADateAsTheGridsDo() {
        QFETCH(QString, locale);
        QFETCH(QString, shown);
        const QLocale chosen(locale);
        const QDate date(2025, 2, 3);
        const QString picker = date.toString(DatePicker::displayFormat(chosen));
        const std::string grid = quorvel::engine::formatShortDate(
            {2025, 2, 3}, quorvel::browser::systemShortDateFormat(chosen));
        QCOMPARE(picker, QString::fromStdString(grid));
        QCOMPARE(picker, shown);
    }

    void anUntickedPickerShowsItsDateGreyed() {
        DatePicker picker(DatePicker::Tick::Shown);
        const QPalette normal = picker.palette();
        const QColor greyed = normal.color(QPalette::Disabled, QPalette::Text);
        const QColor plain = normal.color(QPalette::Active, QPalette::Text);
        QVERIFY(greyed != plain);
        const struct {
            bool ticked;
            QColor text;
        } cases[] = {{true, plain}, {false, greyed}, {true, plain}};
        for (const auto& c : cases) {
            picker.setTicked(c.ticked);
            QCOMPARE(picker.dateBox()->palette().color(QPalette::Active, QPalette::Text), c.text);
            QVERIFY(picker.dateBox()->isEnabled());
        }
        // Picking a date by hand ticks the picker, and the date looks filled in.
        picker.setTicked(false);
        picker.dateBox()->setDate(QDate(2025, 1, 1));
        QVERIFY(picker.isTicked());
        QCOMPARE(picker.dateBox()->palette().color(QPalette::Active, QPalette::Text), plain);
        // A picker without a tick always has a date.
        DatePicker always(DatePicker::Tick::None);
        QCOMPARE(always.dateBox()->palette().color(QPalette::Active, QPalette::Text), plain);
    }

    // "Completed" looks read-only, as it is, yet stays enabled for screen
    // readers.
    void aReadOnlyCheckBoxLooksLikeADisabledOne() {
        for (const bool checked : {false, true}) {
            ReadOnlyCheckBox readOnly(QStringLiteral("Completed"));
            QCheckBox disabled(QStringLiteral("Completed"));
            disabled.setEnabled(false);
            readOnly.setChecked(checked);
            disabled.setChecked(checked);
            readOnly.resize(120, 30);
            disabled.resize(120, 30);
            QVERIFY(readOnly.isEnabled());
            QCOMPARE(readOnly.grab().toImage(), disabled.grab().toImage());
            QCheckBox enabled(QStringLiteral("Completed"));
            enabled.setChecked(checked);
            enabled.resize(120, 30);
            QVERIFY(readOnly.grab().toImage() != enabled.grab().toImage());
        }
    }
};

QTEST_MAIN(DatePickerTest)
#include "date_picker_qtest.moc"
