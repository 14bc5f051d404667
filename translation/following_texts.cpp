#include "translation/following_texts.h"

#include "widgets/form_builder.h"

#include <QLabel>
#include <QObject>
#include <QStatusBar>
#include <QVariantMap>
#include <QWidget>

namespace quorvel::translation {

namespace {

// Which properties of an object follow which program text: the property's
// name and the address of its text.
constexpr char kFollowedTexts[] = "quorvelFollowedTexts";

void refreshObject(QObject& object) {
    const QVariantMap followed = object.property(kFollowedTexts).toMap();
    for (auto entry = followed.cbegin(); entry != followed.cend(); ++entry) {
        const auto* text = reinterpret_cast<const store::ProgramText*>(entry.value().toULongLong());
        object.setProperty(entry.key().toLatin1().constData(), store::shownText(*text));
    }
}

}  // namespace

void showFollowingLanguage(QObject& object, const char* property, const store::ProgramText& text) {
    QVariantMap followed = object.property(kFollowedTexts).toMap();
    followed.insert(QString::fromLatin1(property),
                    QVariant::fromValue(reinterpret_cast<qulonglong>(&text)));
    object.setProperty(kFollowedTexts, followed);
    object.setProperty(property, store::shownText(text));
}

void refreshFollowingTexts(QWidget& window) {
    refreshObject(window);
    for (QObject* object : window.findChildren<QObject*>()) {
        if (object->property(kFollowedTexts).isValid()) {
            refreshObject(*object);
        }
    }
}

QLabel* addStatusMessage(QStatusBar& bar, const char* objectName,
                         const store::ProgramText& accessibleName) {
    auto* label = widgets::named(new QLabel(&bar), objectName);
    showFollowingLanguage(*label, "accessibleName", accessibleName);
    label->setTextFormat(Qt::PlainText);
    label->hide();
    bar.insertWidget(0, label, 0);
    return label;
}

}  // namespace quorvel::translation
