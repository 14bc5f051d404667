#include "translation/property_values.h"

#include "engine/errors.h"

namespace quorvel::translation {

void refuse(const QString& name, const QString& value) {
    throw Exception(
        QStringLiteral("Invalid value '%1' for property %2").arg(value, name).toStdString());
}

bool readBoolean(const QString& name, const QString& value) {
    if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    refuse(name, value);
}

int checkedInt(const QString& name, qint64 value, qint64 lowest, qint64 highest) {
    if (value < lowest || value > highest) {
        refuse(name, QString::number(value));
    }
    return int(value);
}

Qt::Alignment readAlignment(const QString& name, const QString& value) {
    if (value.compare(QLatin1String("taLeftJustify"), Qt::CaseInsensitive) == 0) {
        return Qt::AlignLeft;
    }
    if (value.compare(QLatin1String("taRightJustify"), Qt::CaseInsensitive) == 0) {
        return Qt::AlignRight;
    }
    if (value.compare(QLatin1String("taCenter"), Qt::CaseInsensitive) == 0) {
        return Qt::AlignHCenter;
    }
    refuse(name, value);
}

bool sameName(const QString& objectName, const QString& name) {
    return !objectName.isEmpty() && objectName.compare(name, Qt::CaseInsensitive) == 0;
}

}  // namespace quorvel::translation
