#include "translation/property_path.h"
#include "translation/qt_property_target.h"

#include <QTest>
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

QTEST_MAIN(OwnPropertiesTest)
#include "own_properties_qtest.moc"
