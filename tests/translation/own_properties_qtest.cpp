#include "translation/property_path.h"
#include "translation/qt_property_target.h"

#include <QLabel>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

using namespace quorvel::translation;

// A window of ours whose class name starts with 'Q', as a Qt class's does:
// the properties it declares are its own all the same.
class Qnotesfrm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList messages MEMBER messages)
    Q_PROPERTY(QString countFormat MEMBER countFormat)
    Q_PROPERTY(int pageSize MEMBER pageSize)
    Q_PROPERTY(bool compact MEMBER compact)
    Q_PROPERTY(Order order MEMBER order)
  public:
    enum Order { Newest, Oldest };
    Q_ENUM(Order)

    QStringList messages{"Saved"};
    QString countFormat{"%1 notes"};
    int pageSize = 10;
    bool compact = false;
    Order order = Newest;
};

// A label of ours: its own property is reached, what QLabel publishes is not.
class Qhintlbl : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString requiredNote MEMBER requiredNote)
  public:
    QString requiredNote{"Required"};
};

namespace {

QChar latin1(unsigned char code) {
    return QChar(code);
}

// Every own property as text, so a case sees what it changed and what not.
QStringList ownValues(const Qnotesfrm& form) {
    return {form.messages.join(u'|'), form.countFormat, QString::number(form.pageSize),
            form.compact ? "compact" : "wide",
            form.order == Qnotesfrm::Oldest ? "oldest" : "newest"};
}

}  // namespace

class OwnPropertiesTest : public QObject {
    Q_OBJECT

  private slots:
    void aClassOfOursNamedLikeQtsKeepsItsProperties_data();
    void aClassOfOursNamedLikeQtsKeepsItsProperties();
    void whatQWidgetAndQObjectPublishStaysOutOfReach_data();
    void whatQWidgetAndQObjectPublishStaysOutOfReach();
    void aClassOfOursBelowAQtWidgetKeepsItsOwnProperties();
    void whatQtsWidgetClassesPublishStaysOutOfReach_data();
    void whatQtsWidgetClassesPublishStaysOutOfReach();
};

void OwnPropertiesTest::aClassOfOursNamedLikeQtsKeepsItsProperties_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("expected");
    const auto row = [](const char* name, const char* key, const char* value, PropertyKind kind,
                        const QStringList& expected) {
        QTest::newRow(name) << QString::fromLatin1(key) << QString::fromLatin1(value) << int(kind)
                            << expected;
    };
    row("string list", "messages.Strings", "'Gespeichert','Verworfen'", PropertyKind::Object,
        {"Gespeichert|Verworfen", "%1 notes", "10", "wide", "newest"});
    row("text", "countFormat", "'%1 Notizen'", PropertyKind::Text,
        {"Saved", "%1 Notizen", "10", "wide", "newest"});
    row("integer", "PAGESIZE", "25", PropertyKind::Integer,
        {"Saved", "%1 notes", "25", "wide", "newest"});
    row("boolean", "compact", "True", PropertyKind::Enumeration,
        {"Saved", "%1 notes", "10", "compact", "newest"});
    row("enumeration", "order", "oldest", PropertyKind::Enumeration,
        {"Saved", "%1 notes", "10", "wide", "oldest"});
}

void OwnPropertiesTest::aClassOfOursNamedLikeQtsKeepsItsProperties() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, kind);
    QFETCH(QStringList, expected);
    Qnotesfrm form;
    auto target = qtFormTarget(form);
    const QString property = key.section(u'.', 0, 0);
    QCOMPARE(target->propertyKind(property), std::optional(PropertyKind(kind)));
    applyPropertyPath(*target, key, value, latin1);
    QCOMPARE(ownValues(form), expected);
}

void OwnPropertiesTest::whatQWidgetAndQObjectPublishStaysOutOfReach_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("object name") << "objectName";
    QTest::newRow("style sheet") << "styleSheet";
    QTest::newRow("window title") << "windowTitle";
}

void OwnPropertiesTest::whatQWidgetAndQObjectPublishStaysOutOfReach() {
    QFETCH(QString, key);
    Qnotesfrm form;
    form.setObjectName("notes");
    auto target = qtFormTarget(form);
    QCOMPARE(target->propertyKind(key), std::nullopt);
    applyPropertyPath(*target, key, QStringLiteral("'changed'"), latin1);
    QCOMPARE(form.objectName(), QStringLiteral("notes"));
    QCOMPARE(form.styleSheet(), QString());
    QCOMPARE(form.windowTitle(), QString());
}

void OwnPropertiesTest::aClassOfOursBelowAQtWidgetKeepsItsOwnProperties() {
    Qhintlbl label;
    auto target = qtObjectTarget(label);
    QCOMPARE(target->propertyKind("requiredNote"), std::optional(PropertyKind::Text));
    applyPropertyPath(*target, "requiredNote", QStringLiteral("'Pflichtfeld'"), latin1);
    QCOMPARE(label.requiredNote, QStringLiteral("Pflichtfeld"));
}

void OwnPropertiesTest::whatQtsWidgetClassesPublishStaysOutOfReach_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Each would let a language file bring markup, or links that open, into
    // texts the program shows plain.
    QTest::newRow("text format") << "textFormat"
                                 << "RichText";
    QTest::newRow("external links") << "openExternalLinks"
                                    << "True";
    QTest::newRow("interaction flags") << "textInteractionFlags"
                                       << "TextEditorInteraction";
    QTest::newRow("html") << "html"
                          << "'<b>bold</b>'";
    QTest::newRow("markdown") << "markdown"
                              << "'**bold**'";
    QTest::newRow("accept rich text") << "acceptRichText"
                                      << "True";
}

void OwnPropertiesTest::whatQtsWidgetClassesPublishStaysOutOfReach() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    Qhintlbl label;
    QTextEdit memo;
    memo.setAcceptRichText(false);
    for (QWidget* widget : {static_cast<QWidget*>(&label), static_cast<QWidget*>(&memo)}) {
        auto target = qtObjectTarget(*widget);
        QCOMPARE(target->propertyKind(key), std::nullopt);
        applyPropertyPath(*target, key, value, latin1);
    }
    QCOMPARE(label.textFormat(), Qt::AutoText);
    QVERIFY(!label.openExternalLinks());
    QCOMPARE(label.textInteractionFlags(), Qt::TextInteractionFlags(Qt::LinksAccessibleByMouse));
    QCOMPARE(memo.toPlainText(), QString());
    QVERIFY(!memo.acceptRichText());
}

QTEST_MAIN(OwnPropertiesTest)
#include "own_properties_qtest.moc"
