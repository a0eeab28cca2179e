#include "model/RecurrenceValues.h"
#include "platform/values/VariantKinds.h"

#include "platform/archive/Archive.h"

#include <QHash>
#include <QVariantList>
#include <QVariantMap>

#include <limits>

namespace {

bool readInt(const QVariant &value, int minimum, int maximum, int *result)
{
    if (!isIntegerVariant(value))
        return false;
    qlonglong number = 0;
    if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong) {
        const qulonglong unsignedNumber = value.toULongLong();
        if (unsignedNumber > qulonglong(maximum < 0 ? 0 : maximum))
            return false;
        number = qlonglong(unsignedNumber);
    } else {
        number = value.toLongLong();
    }
    if (number < minimum || number > maximum)
        return false;
    *result = int(number);
    return true;
}

constexpr int IntMin = std::numeric_limits<qint32>::min();
constexpr int IntMax = std::numeric_limits<qint32>::max();

// The list a value holds, when it is one.
bool readList(const QVariant &value, QVariantList *list)
{
    if (isNullVariant(value)) {
        list->clear();
        return true;
    }
    if (value.typeId() != QMetaType::QVariantList)
        return false;
    *list = value.toList();
    return true;
}

std::optional<QVariant> decodedList(const QByteArray &data)
{
    if (data.isEmpty())
        return QVariant();
    // Rules share a handful of lists (a weekly rule's weekdays), and decoding
    // an archive costs far more than finding it: each thread keeps the last
    // few dozen it decoded.
    constexpr qsizetype KeptLists = 64;
    thread_local QHash<QByteArray, std::optional<QVariant>> decodedLists;
    if (const auto found = decodedLists.constFind(data); found != decodedLists.cend())
        return *found;
    std::optional<QVariant> decoded = Archive::decode(data);
    if (!decoded || (decoded->isValid() && decoded->typeId() != QMetaType::QVariantList))
        decoded = std::nullopt;
    if (decodedLists.size() >= KeptLists)
        decodedLists.clear();
    decodedLists.insert(data, decoded);
    return decoded;
}

template<typename List, typename Reader>
std::optional<List> listFromArchive(const QByteArray &data, Reader read)
{
    const std::optional<QVariant> decoded = decodedList(data);
    List list;
    if (!decoded || !read(*decoded, &list))
        return std::nullopt;
    return list;
}

} // namespace

bool RecurrenceValues::readOptionalInt(const QVariant &value, int minimum, int maximum, std::optional<int> *result)
{
    if (isNullVariant(value)) {
        *result = std::nullopt;
        return true;
    }
    int number = 0;
    if (!readInt(value, minimum, maximum, &number))
        return false;
    *result = number;
    return true;
}

bool RecurrenceValues::readString(const QVariant &value, QString *result)
{
    if (isNullVariant(value)) {
        *result = QString();
        return true;
    }
    if (value.typeId() != QMetaType::QString)
        return false;
    *result = value.toString();
    return true;
}

bool RecurrenceValues::readDate(const QVariant &value, CalendarDate *result)
{
    if (isNullVariant(value)) {
        *result = CalendarDate();
        return true;
    }
    QVariant date = value;
    CalendarDate::makeCalendarDate(&date);
    if (date.metaType() != QMetaType::fromType<CalendarDate>())
        return false;
    *result = date.value<CalendarDate>();
    return true;
}

bool RecurrenceValues::readIntList(const QVariant &value, QList<int> *result)
{
    QVariantList items;
    if (!readList(value, &items))
        return false;
    QList<int> numbers;
    numbers.reserve(items.size());
    for (const QVariant &item : items) {
        int number = 0;
        if (!readInt(item, IntMin, IntMax, &number))
            return false;
        numbers.append(number);
    }
    *result = numbers;
    return true;
}

bool RecurrenceValues::readBydayList(const QVariant &value, QList<RecurrenceByday> *result)
{
    QVariantList items;
    if (!readList(value, &items))
        return false;
    QList<RecurrenceByday> days;
    days.reserve(items.size());
    for (const QVariant &item : items) {
        if (item.typeId() != QMetaType::QVariantMap)
            return false;
        const QVariantMap map = item.toMap();
        RecurrenceByday day;
        if (!readInt(map.value(RecurrenceByday_DayKey), 0, 6, &day.day)
            || !readInt(map.value(RecurrenceByday_FreqKey), IntMin, IntMax, &day.ordinal))
            return false;
        days.append(day);
    }
    *result = days;
    return true;
}

bool RecurrenceValues::readDateList(const QVariant &value, QList<CalendarDate> *result)
{
    QVariantList items;
    if (!readList(value, &items))
        return false;
    QList<CalendarDate> dates;
    dates.reserve(items.size());
    for (const QVariant &item : items) {
        CalendarDate date;
        if (isNullVariant(item) || !readDate(item, &date) || date.isNull())
            return false;
        dates.append(date);
    }
    *result = dates;
    return true;
}

QVariant RecurrenceValues::intListValue(const QList<int> &list)
{
    if (list.isEmpty())
        return {};
    QVariantList items;
    items.reserve(list.size());
    for (int number : list)
        items.append(number);
    return items;
}

QVariant RecurrenceValues::bydayListValue(const QList<RecurrenceByday> &list)
{
    if (list.isEmpty())
        return {};
    QVariantList items;
    items.reserve(list.size());
    for (const RecurrenceByday &day : list)
        items.append(QVariantMap{{RecurrenceByday_DayKey, day.day}, {RecurrenceByday_FreqKey, day.ordinal}});
    return items;
}

QVariant RecurrenceValues::dateListValue(const QList<CalendarDate> &list)
{
    QVariantList items;
    items.reserve(list.size());
    for (const CalendarDate &date : list)
        items.append(QVariant::fromValue(date));
    return items;
}

QVariant RecurrenceValues::optionalIntValue(std::optional<int> number)
{
    return number ? QVariant(*number) : QVariant();
}

QVariant RecurrenceValues::dateValue(const CalendarDate &date)
{
    return date.isNull() ? QVariant() : QVariant::fromValue(date);
}

QByteArray RecurrenceValues::archivedList(const QVariant &listValue)
{
    if (isNullVariant(listValue))
        return {};
    return Archive::encode(listValue).value_or(QByteArray());
}

std::optional<QList<int>> RecurrenceValues::intListFromArchive(const QByteArray &data)
{
    return listFromArchive<QList<int>>(data, &RecurrenceValues::readIntList);
}

std::optional<QList<RecurrenceByday>> RecurrenceValues::bydayListFromArchive(const QByteArray &data)
{
    return listFromArchive<QList<RecurrenceByday>>(data, &RecurrenceValues::readBydayList);
}

std::optional<QList<CalendarDate>> RecurrenceValues::dateListFromArchive(const QByteArray &data)
{
    return listFromArchive<QList<CalendarDate>>(data, &RecurrenceValues::readDateList);
}
