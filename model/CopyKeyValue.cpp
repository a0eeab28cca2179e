#include "model/CopyKeyValue.h"

#include "platform/archive/Archive.h"
#include "platform/print/PrintInfo.h"
#include "platform/text/AttributedString.h"
#include "platform/values/CalendarDate.h"
#include "platform/values/VariantKinds.h"

#include <QColor>
#include <QFont>

#include <cmath>
#include <limits>

namespace {

bool withinCopiedRange(double number)
{
    return std::isfinite(number) && std::abs(number) <= MaxCopiedNumberMagnitude;
}

template<typename T>
bool decodesTo(const QVariant &value)
{
    if (value.typeId() != QMetaType::QByteArray)
        return false;
    const std::optional<QVariant> decoded = Archive::decode(value.toByteArray());
    return decoded && decoded->metaType() == QMetaType::fromType<T>();
}

} // namespace

bool acceptCopyValue(CopyKeyKind kind, QVariant &value)
{
    if (isNullVariant(value)) {
        value = QVariant();
        return kind != CopyKeyKind::Date;
    }
    switch (kind) {
    case CopyKeyKind::Bool:
        if (value.typeId() == QMetaType::Bool)
            return true;
        if (isIntegerVariant(value) && (value.toLongLong() == 0 || value.toLongLong() == 1)) {
            value = value.toLongLong() == 1;
            return true;
        }
        return false;
    case CopyKeyKind::Int32: {
        if (!isIntegerVariant(value))
            return false;
        // Unsigned values above the signed range would read back negative.
        if ((value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong)
            && value.toULongLong() > qulonglong(std::numeric_limits<qint32>::max()))
            return false;
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        if (!ok || !withinCopiedRange(double(number)))
            return false;
        value = int(number);
        return true;
    }
    case CopyKeyKind::Float: {
        if (!isIntegerVariant(value) && !isRealVariant(value))
            return false;
        const double number = value.toDouble();
        if (!withinCopiedRange(number))
            return false;
        value = float(number);
        return true;
    }
    case CopyKeyKind::Double: {
        if (!isIntegerVariant(value) && !isRealVariant(value))
            return false;
        const double number = value.toDouble();
        if (!withinCopiedRange(number))
            return false;
        value = number;
        return true;
    }
    case CopyKeyKind::String:
        return value.typeId() == QMetaType::QString;
    case CopyKeyKind::Date:
        return value.metaType() == QMetaType::fromType<CalendarDate>() && !value.value<CalendarDate>().isNull();
    case CopyKeyKind::ColorData:
        return decodesTo<QColor>(value);
    case CopyKeyKind::FontData:
        return decodesTo<QFont>(value);
    case CopyKeyKind::AttributedData:
        return decodesTo<AttributedString>(value);
    case CopyKeyKind::PrintInfoData:
        return decodesTo<PrintInfo>(value);
    }
    return false;
}
