/*
 * Walks a dotted path part by part and sets the property at its end. applyFrom passes through
 * components and controls until a part names a property; setProperty then chooses the reader and
 * setter by kind. Object properties go on to setObjectProperty, which returns to setProperty for
 * what lies inside them.
 */
#include "translation/property_path.h"

#include <QRegularExpression>

#include <utility>

namespace quorvel::translation {

namespace {

// Splits `text` at its first "." into head and rest (empty without a ".").
std::pair<QString, QString> splitFirst(const QString& text) {
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0) {
        return {text, QString()};
    }
    return {text.first(dot), text.sliced(dot + 1)};
}

// The n of a part written word(n); -1 when the part has another form.
int itemIndex(const QString& part) {
    // The whole part has to match: "Items(3)" gives 3, while "Items" and "Items(-1)" give -1.
    static const QRegularExpression pattern(QStringLiteral("^[^()]*\\((\\d+)\\)$"));
    const QRegularExpressionMatch match = pattern.match(part);
    if (!match.hasMatch()) {
        return -1;
    }
    bool ok = false;
    const int index = match.captured(1).toInt(&ok);
    // Digits too large for an int make toInt fail, and count as no index.
    return ok ? index : -1;
}

// Holds references only, so it must not outlive the applyPropertyPath call that builds it.
struct Assignment {
    const QString& value;
    const CharacterOfCode& characterOfCode;
};

// Declared ahead because setProperty and setObjectProperty call each other.
void setProperty(PropertyTarget& object, const QString& name, const QString& rest,
                 const Assignment& assignment);

void setObjectProperty(PropertyTarget& held, const QString& rest, const Assignment& assignment) {
    if (held.isStringList()) {
        if (rest == QLatin1String("Strings")) {
            held.replaceStrings(readStringListNotation(assignment.value));
        }
        return;
    }
    if (held.isCollection()) {
        // For "Items(3).Title.Caption" the index is 3, the name "Title" and the rest "Caption".
        const auto [itemPart, remainder] = splitFirst(rest);
        const int index = itemIndex(itemPart);
        if (index < 0 || index >= held.itemCount()) {
            return;
        }
        std::unique_ptr<PropertyTarget> item = held.item(index);
        if (!item) {
            return;
        }
        const auto [name, itemRest] = splitFirst(remainder);
        setProperty(*item, name, itemRest, assignment);
        return;
    }
    const auto [name, objectRest] = splitFirst(rest);
    setProperty(held, name, objectRest, assignment);
}

void setProperty(PropertyTarget& object, const QString& name, const QString& rest,
                 const Assignment& assignment) {
    // This check comes before every setter call; targets may rely on it and look the name up again
    // without testing.
    const std::optional<PropertyKind> kind = object.propertyKind(name);
    if (!kind) {
        return;
    }
    switch (*kind) {
        case PropertyKind::Integer:
            object.setInteger(name, readIntegerValue(assignment.value));
            break;
        case PropertyKind::Enumeration:
            object.setEnumeration(name, assignment.value);
            break;
        case PropertyKind::Float:
            object.setFloat(name, readFloatValue(assignment.value));
            break;
        case PropertyKind::Text:
            object.setText(name, decodeValueNotation(assignment.value, assignment.characterOfCode));
            break;
        case PropertyKind::Set:
            object.setSet(name, readSetValue(assignment.value));
            break;
        case PropertyKind::Object:
            // Only this kind uses `rest`; the others ignore whatever follows the property's name.
            if (std::unique_ptr<PropertyTarget> held = object.objectProperty(name)) {
                setObjectProperty(*held, rest, assignment);
            }
            break;
        case PropertyKind::Other:
            break;
    }
}

void applyFrom(PropertyTarget& object, const QString& path, const Assignment& assignment) {
    const auto [head, rest] = splitFirst(path);
    if (head.isEmpty()) {
        return;
    }
    // A property wins over a component or control of the same name.
    if (object.propertyKind(head)) {
        setProperty(object, head, rest, assignment);
        return;
    }
    // Owned components are tried before child controls, so a form reaches a nested control
    // directly by its name.
    std::unique_ptr<PropertyTarget> next = object.ownedComponent(head);
    if (!next) {
        next = object.childControl(head);
    }
    if (next) {
        applyFrom(*next, rest, assignment);
    }
}

}  // namespace

void applyPropertyPath(PropertyTarget& object, const QString& path, const QString& value,
                       const CharacterOfCode& characterOfCode) {
    applyFrom(object, path, Assignment{value, characterOfCode});
}

}  // namespace quorvel::translation
