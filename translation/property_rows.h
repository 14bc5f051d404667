#pragma once

#include "translation/property_target.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <variant>

namespace quorvel::translation {

// A property a language file may set on a `Subject`, as one row of a table:
// its name, which subjects have it, and how it is set. The way of setting it
// gives its kind: a setter of an integer, of an enumeration (booleans among
// them), of a text or of a set, or the object the property holds.
template <typename Subject>
struct PropertyRow {
    using SetInteger = void (*)(Subject&, const QString& name, qint64 value);
    using SetEnumeration = void (*)(Subject&, const QString& name, const QString& value);
    using SetText = void (*)(Subject&, const QString& value);
    using SetSet = void (*)(Subject&, const QString& name, const QStringList& values);
    using GetObject = std::unique_ptr<PropertyTarget> (*)(Subject&);
    using Access = std::variant<SetInteger, SetEnumeration, SetText, SetSet, GetObject>;

    const char* name;
    Access access;
    // Null when every subject has the property.
    bool (*has)(const Subject&) = nullptr;

    PropertyKind kind() const {
        // In the order of the alternatives of Access.
        static constexpr std::array kinds{PropertyKind::Integer, PropertyKind::Enumeration,
                                          PropertyKind::Text, PropertyKind::Set,
                                          PropertyKind::Object};
        static_assert(kinds.size() == std::variant_size_v<Access>);
        return kinds[access.index()];
    }
};

// The row of `rows` named `name` when `subject` has that property.
template <typename Subject>
const PropertyRow<Subject>* findRow(std::span<const PropertyRow<Subject>> rows,
                                    const Subject& subject, const QString& name) {
    for (const PropertyRow<Subject>& row : rows) {
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0) {
            return row.has == nullptr || row.has(subject) ? &row : nullptr;
        }
    }
    return nullptr;
}

// The row's way of access when it is an `Access`; null when there is no row
// or the property is of another kind.
template <typename Access, typename Subject>
Access accessOf(const PropertyRow<Subject>* row) {
    const Access* access = row != nullptr ? std::get_if<Access>(&row->access) : nullptr;
    return access != nullptr ? *access : nullptr;
}

// A target whose properties are all in one table.
template <typename Subject>
class RowsTarget : public PropertyTarget {
  public:
    using Row = PropertyRow<Subject>;

    RowsTarget(Subject subject, std::span<const Row> rows)
        : subject_(std::move(subject)), rows_(rows) {}

    std::optional<PropertyKind> propertyKind(const QString& name) const override {
        const Row* row = findRow(rows_, subject_, name);
        return row != nullptr ? std::optional(row->kind()) : std::nullopt;
    }
    void setInteger(const QString& name, qint64 value) override {
        if (const auto set = access<typename Row::SetInteger>(name)) {
            set(subject_, name, value);
        }
    }
    void setEnumeration(const QString& name, const QString& value) override {
        if (const auto set = access<typename Row::SetEnumeration>(name)) {
            set(subject_, name, value);
        }
    }
    void setFloat(const QString&, double) override {}
    void setText(const QString& name, const QString& value) override {
        if (const auto set = access<typename Row::SetText>(name)) {
            set(subject_, value);
        }
    }
    void setSet(const QString& name, const QStringList& values) override {
        if (const auto set = access<typename Row::SetSet>(name)) {
            set(subject_, name, values);
        }
    }
    std::unique_ptr<PropertyTarget> objectProperty(const QString& name) override {
        const auto get = access<typename Row::GetObject>(name);
        return get != nullptr ? get(subject_) : nullptr;
    }

  private:
    template <typename Access>
    Access access(const QString& name) const {
        return accessOf<Access>(findRow(rows_, subject_, name));
    }

    Subject subject_;
    std::span<const Row> rows_;
};

}  // namespace quorvel::translation
