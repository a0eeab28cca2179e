#pragma once

#include "model/RecurrenceRule.h"
#include "platform/values/CalendarDate.h"

#include <QByteArray>
#include <QList>
#include <QVariant>

#include <optional>

// The loose forms of a rule's values: the values dictionary the inspectors
// and events exchange, the dictionary representation that travels through
// the pasteboard, and the archived lists of the stored "...Data" attributes.
//
// Readers check every value against what its key holds, since dictionaries
// also come from pasted and imported data: they answer false (and leave the
// output alone) for a value of the wrong type or out of range. A null value
// (an invalid QVariant or one holding nullptr) stands for "no value".
class RecurrenceValues
{
public:
    // Numbers: "integer" types only, within [minimum, maximum].
    static bool readOptionalInt(const QVariant &value, int minimum, int maximum, std::optional<int> *result);
    // A null value gives the null string.
    static bool readString(const QVariant &value, QString *result);
    // A calendar date, or an instant turned into the computer's wall clock;
    // a null value gives the null date.
    static bool readDate(const QVariant &value, CalendarDate *result);

    // Lists; a null value gives the empty list.
    static bool readIntList(const QVariant &value, QList<int> *result);
    // Dictionaries of "byday_DayKey" (0 ... 6) and "byday_FreqKey".
    static bool readBydayList(const QVariant &value, QList<RecurrenceByday> *result);
    static bool readDateList(const QVariant &value, QList<CalendarDate> *result);

    // The dictionary forms; an empty list is no value, except for exception
    // dates, which are always a list.
    static QVariant intListValue(const QList<int> &list);
    static QVariant bydayListValue(const QList<RecurrenceByday> &list);
    static QVariant dateListValue(const QList<CalendarDate> &list);
    static QVariant optionalIntValue(std::optional<int> number);
    static QVariant dateValue(const CalendarDate &date);

    // The archived form of a list; the null array for an empty list.
    static QByteArray archivedList(const QVariant &listValue);
    // Nothing when the data does not decode to a list of the kind.
    static std::optional<QList<int>> intListFromArchive(const QByteArray &data);
    static std::optional<QList<RecurrenceByday>> bydayListFromArchive(const QByteArray &data);
    static std::optional<QList<CalendarDate>> dateListFromArchive(const QByteArray &data);
};
