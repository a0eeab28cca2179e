#pragma once

#include "model/AttributeRow.h"
#include "model/AttributeTable.h"
#include "platform/store/ManagedObject.h"
#include "platform/values/CalendarDate.h"

#include <QStringList>

// A stored value as text that tells any two values apart: archives and other
// data as their bytes.
inline QString storedValueText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(value.toByteArray().toHex());
    if (value.metaType() == QMetaType::fromType<CalendarDate>())
        return value.value<CalendarDate>().descriptionNoTimeZone();
    return value.toString();
}

// One line per row of `table`: the row's stored key and what `object` stores
// under it, for snapshots that undo must bring back exactly.
inline QStringList storedValueLines(const ManagedObject &object, const AttributeTable &table)
{
    QStringList lines;
    for (const AttributeRow *row : table.rows())
        lines << row->storedKey().name() + QLatin1Char('=')
                     + storedValueText(object.primitiveValueForKey(row->storedKey()));
    return lines;
}
