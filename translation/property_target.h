#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quorvel::translation {

// The kinds of property a language file can set. Sets (such as a font's
// style) are read as "[name,name]".
enum class PropertyKind { Integer, Enumeration, Float, Text, Set, Object, Other };

// What translation needs of an object of the user interface, whatever toolkit
// draws it: its published properties by name and kind, the components it owns
// and the controls it holds by name, and, for the objects that property values
// hold, string lists and collections. Names are matched without regard to
// case. A setter that cannot apply its value (a number out of range, a name
// the enumeration does not have) throws; translation passes over that key.
class PropertyTarget {
  public:
    virtual ~PropertyTarget() = default;

    // The class name a language file's section names; empty for objects that
    // are neither a form, a data module nor a frame.
    virtual QString formClassName() const { return {}; }

    // Empty when the object publishes no property of that name.
    virtual std::optional<PropertyKind> propertyKind(const QString& name) const = 0;
    virtual void setInteger(const QString& name, qint64 value) = 0;
    virtual void setEnumeration(const QString& name, const QString& valueName) = 0;
    virtual void setFloat(const QString& name, double value) = 0;
    virtual void setText(const QString& name, const QString& text) = 0;
    virtual void setSet(const QString& name, const QStringList& valueNames) = 0;
    // The object an object-kind property holds; null when it holds none.
    virtual std::unique_ptr<PropertyTarget> objectProperty(const QString& name) = 0;

    // A component owned by this one (a form owns every component on it).
    virtual std::unique_ptr<PropertyTarget> ownedComponent(const QString&) { return nullptr; }
    // A control placed directly on this one.
    virtual std::unique_ptr<PropertyTarget> childControl(const QString&) { return nullptr; }

    // A string list: its items are replaced as a whole.
    virtual bool isStringList() const { return false; }
    virtual void replaceStrings(const QStringList&) {}

    // A collection: its items by index from 0.
    virtual bool isCollection() const { return false; }
    virtual int itemCount() const { return 0; }
    virtual std::unique_ptr<PropertyTarget> item(int) { return nullptr; }
};

}  // namespace quorvel::translation
