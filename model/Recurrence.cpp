#include "model/Recurrence.h"
#include "platform/values/VariantKinds.h"

#include "model/ModelConstants.h"
#include "model/RecurrenceExpansion.h"
#include "model/RecurrenceRuleText.h"
#include "model/RecurrenceValues.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/undo/UndoManager.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace {

const QString FrequencyKey = QStringLiteral("frequency");
// Read for every event of every per-day pass.
const AttributeKey FrequencyAttribute(FrequencyKey);
const QString IntervalKey = QStringLiteral("interval");
const QString CountKey = QStringLiteral("count");
const QString UntilKey = QStringLiteral("until");
const QString WeekstartdayKey = QStringLiteral("weekstartday");
const QString EventKey = QStringLiteral("event");
const QString BydayKey = QStringLiteral("byday");
const QString BymonthKey = QStringLiteral("bymonth");
const QString BymonthdayKey = QStringLiteral("bymonthday");
const QString ByyeardayKey = QStringLiteral("byyearday");
const QString ByweeknumberKey = QStringLiteral("byweeknumber");
const QString BysetposKey = QStringLiteral("bysetpos");
const QString ExceptiondatesKey = QStringLiteral("exceptiondates");
const QString BydayDataKey = QStringLiteral("bydayData");
const QString BymonthDataKey = QStringLiteral("bymonthData");
const QString BymonthdayDataKey = QStringLiteral("bymonthdayData");
const QString ByyeardayDataKey = QStringLiteral("byyeardayData");
const QString ByweeknumberDataKey = QStringLiteral("byweeknumberData");
const QString BysetposDataKey = QStringLiteral("bysetposData");
const QString ExceptiondatesStringKey = QStringLiteral("exceptiondatesString");
const QString ExceptiondatesDataKey = QStringLiteral("exceptiondatesData");
const QString InternalKey = QStringLiteral("internal");
const QString ValueDictKey = QStringLiteral("valueDict");

constexpr int IntMin = std::numeric_limits<qint32>::min();
constexpr int IntMax = std::numeric_limits<qint32>::max();

// The list each stored form decodes to: a change of the stored form is
// announced as a change of the list too.
const QHash<QString, QString> &listKeyOfStoredKey()
{
    static const QHash<QString, QString> keys{
        {BydayDataKey, BydayKey},
        {BymonthDataKey, BymonthKey},
        {BymonthdayDataKey, BymonthdayKey},
        {ByyeardayDataKey, ByyeardayKey},
        {ByweeknumberDataKey, ByweeknumberKey},
        {BysetposDataKey, BysetposKey},
        {ExceptiondatesStringKey, ExceptiondatesKey},
    };
    return keys;
}

// The number lists: how each is read from the rule and which attribute
// stores it.
struct IntList
{
    QList<int> (RecurrenceRule::*get)() const;
    QString dataKey;
};

const QHash<QString, IntList> &intLists()
{
    static const QHash<QString, IntList> lists{
        {BymonthKey, {&RecurrenceRule::bymonth, BymonthDataKey}},
        {BymonthdayKey, {&RecurrenceRule::bymonthday, BymonthdayDataKey}},
        {ByyeardayKey, {&RecurrenceRule::byyearday, ByyeardayDataKey}},
        {ByweeknumberKey, {&RecurrenceRule::byweeknumber, ByweeknumberDataKey}},
        {BysetposKey, {&RecurrenceRule::bysetpos, BysetposDataKey}},
    };
    return lists;
}

// Never the null string: a stored empty string means "converted, no dates".
QString dateOnlyStrings(const QList<CalendarDate> &dates)
{
    if (dates.isEmpty())
        return QStringLiteral("");
    QStringList strings;
    strings.reserve(dates.size());
    for (const CalendarDate &date : dates)
        strings << date.descriptionDateOnly();
    return strings.join(ExceptionDatesStringSeparator);
}

QList<CalendarDate> datesFromDateOnlyStrings(const QString &string)
{
    QList<CalendarDate> dates;
    if (string.isEmpty())
        return dates;
    for (const QString &piece : string.split(ExceptionDatesStringSeparator)) {
        const CalendarDate date = CalendarDate::dateWithDateOnlyString(piece);
        if (!date.isNull())
            dates.append(date);
    }
    return dates;
}

} // namespace

// Key lists ------------------------------------------------------------------

const QStringList &Recurrence::copyKeys()
{
    static const QStringList keys{BydayDataKey,       BymonthDataKey,          BymonthdayDataKey, BysetposDataKey,
                                  ByweeknumberDataKey, ByyeardayDataKey,        ExceptiondatesStringKey,
                                  CountKey,            FrequencyKey,            IntervalKey,
                                  UntilKey,            WeekstartdayKey};
    return keys;
}

const QStringList &Recurrence::recurrenceObservableValueNames()
{
    // The frequency comes before the exception dates: setting it may clear them.
    static const QStringList keys{ByyeardayKey, BysetposKey, BymonthdayKey, BydayKey,  BymonthKey,     ByweeknumberKey,
                                  FrequencyKey, IntervalKey, UntilKey,      CountKey, WeekstartdayKey, ExceptiondatesKey};
    return keys;
}

// The rule value -------------------------------------------------------------

const RecurrenceRule &Recurrence::rule() const
{
    if (m_rule)
        return *m_rule;
    RecurrenceRule rule;
    rule.setFrequency(frequency());
    rule.setInterval(interval());
    rule.setCount(count());
    rule.setUntil(until());
    rule.setWeekstartday(weekstartday());
    // Data that does not decode reads as no list.
    rule.setByday(RecurrenceValues::bydayListFromArchive(bydayData()).value_or(QList<RecurrenceByday>()));
    rule.setBymonth(RecurrenceValues::intListFromArchive(bymonthData()).value_or(QList<int>()));
    rule.setBymonthday(RecurrenceValues::intListFromArchive(bymonthdayData()).value_or(QList<int>()));
    rule.setByyearday(RecurrenceValues::intListFromArchive(byyeardayData()).value_or(QList<int>()));
    rule.setByweeknumber(RecurrenceValues::intListFromArchive(byweeknumberData()).value_or(QList<int>()));
    rule.setBysetpos(RecurrenceValues::intListFromArchive(bysetposData()).value_or(QList<int>()));
    rule.setExceptiondates(datesFromDateOnlyStrings(exceptiondatesString()));
    m_rule = rule;
    return *m_rule;
}

void Recurrence::setRule(const RecurrenceRule &rule)
{
    setFrequency(rule.frequency());
    setInterval(rule.interval());
    setCount(rule.count());
    setUntil(rule.until());
    setWeekstartday(rule.weekstartday());
    setByday(rule.byday());
    setBymonth(rule.bymonth());
    setBymonthday(rule.bymonthday());
    setByyearday(rule.byyearday());
    setByweeknumber(rule.byweeknumber());
    setBysetpos(rule.bysetpos());
    setExceptiondates(rule.exceptiondates());
}

// Plain attributes -----------------------------------------------------------

QString Recurrence::frequency() const
{
    const QString stored = primitiveValueForKey(FrequencyAttribute).toString();
    return stored.isEmpty() ? NoFreq : stored;
}

void Recurrence::setFrequency(const QString &frequency)
{
    const QString given = frequency.isEmpty() ? NoFreq : frequency;
    const bool changed = given != primitiveValueForKey(FrequencyKey).toString();
    setValueForKey(given.toLower(), FrequencyKey);
    if (changed)
        setExceptiondates({});
}

std::optional<int> Recurrence::optionalIntForKey(const QString &key) const
{
    const QVariant value = primitiveValueForKey(key);
    return value.isValid() ? std::optional<int>(value.toInt()) : std::nullopt;
}

void Recurrence::setOptionalIntForKey(std::optional<int> number, const QString &key)
{
    setValueForKey(RecurrenceValues::optionalIntValue(number), key);
}

std::optional<int> Recurrence::interval() const
{
    return optionalIntForKey(IntervalKey);
}

void Recurrence::setInterval(std::optional<int> interval)
{
    setOptionalIntForKey(interval, IntervalKey);
}

std::optional<int> Recurrence::count() const
{
    return optionalIntForKey(CountKey);
}

void Recurrence::setCount(std::optional<int> count)
{
    setOptionalIntForKey(count, CountKey);
}

CalendarDate Recurrence::until() const
{
    return primitiveValueForKey(UntilKey).value<CalendarDate>();
}

void Recurrence::setUntil(const CalendarDate &until)
{
    QVariant value = RecurrenceValues::dateValue(until);
    if (validateUntil(value))
        setValueForKey(value, UntilKey);
}

bool Recurrence::validateUntil(QVariant &value)
{
    CalendarDate date;
    if (!RecurrenceValues::readDate(value, &date))
        return false;
    value = RecurrenceValues::dateValue(date);
    return true;
}

std::optional<int> Recurrence::weekstartday() const
{
    return optionalIntForKey(WeekstartdayKey);
}

void Recurrence::setWeekstartday(std::optional<int> weekstartday)
{
    setOptionalIntForKey(weekstartday, WeekstartdayKey);
}

ManagedObject *Recurrence::event() const
{
    return objectForKey(EventKey);
}

void Recurrence::setEvent(ManagedObject *event)
{
    setObjectForKey(event, EventKey);
}

// Lists ----------------------------------------------------------------------

void Recurrence::setListData(const QVariant &listValue, const QString &dataKey)
{
    setValueForKey(RecurrenceValues::archivedList(listValue), dataKey);
}

void Recurrence::setByday(const QList<RecurrenceByday> &byday)
{
    setListData(RecurrenceValues::bydayListValue(byday), BydayDataKey);
}

void Recurrence::setIntList(QList<int> list, const QString &key)
{
    std::sort(list.begin(), list.end());
    setListData(RecurrenceValues::intListValue(list), intLists().value(key).dataKey);
}

void Recurrence::setBymonth(const QList<int> &bymonth) { setIntList(bymonth, BymonthKey); }
void Recurrence::setBymonthday(const QList<int> &bymonthday) { setIntList(bymonthday, BymonthdayKey); }
void Recurrence::setByyearday(const QList<int> &byyearday) { setIntList(byyearday, ByyeardayKey); }
void Recurrence::setByweeknumber(const QList<int> &byweeknumber) { setIntList(byweeknumber, ByweeknumberKey); }
void Recurrence::setBysetpos(const QList<int> &bysetpos) { setIntList(bysetpos, BysetposKey); }

QByteArray Recurrence::dataForKey(const QString &key) const
{
    return primitiveValueForKey(key).toByteArray();
}

QByteArray Recurrence::bydayData() const { return dataForKey(BydayDataKey); }
void Recurrence::setBydayData(const QByteArray &data) { setValueForKey(data, BydayDataKey); }
QByteArray Recurrence::bymonthData() const { return dataForKey(BymonthDataKey); }
void Recurrence::setBymonthData(const QByteArray &data) { setValueForKey(data, BymonthDataKey); }
QByteArray Recurrence::bymonthdayData() const { return dataForKey(BymonthdayDataKey); }
void Recurrence::setBymonthdayData(const QByteArray &data) { setValueForKey(data, BymonthdayDataKey); }
QByteArray Recurrence::byyeardayData() const { return dataForKey(ByyeardayDataKey); }
void Recurrence::setByyeardayData(const QByteArray &data) { setValueForKey(data, ByyeardayDataKey); }
QByteArray Recurrence::byweeknumberData() const { return dataForKey(ByweeknumberDataKey); }
void Recurrence::setByweeknumberData(const QByteArray &data) { setValueForKey(data, ByweeknumberDataKey); }
QByteArray Recurrence::bysetposData() const { return dataForKey(BysetposDataKey); }
void Recurrence::setBysetposData(const QByteArray &data) { setValueForKey(data, BysetposDataKey); }

// Exception dates ------------------------------------------------------------

QString Recurrence::exceptiondatesString() const
{
    return primitiveValueForKey(ExceptiondatesStringKey).toString();
}

void Recurrence::setExceptiondatesString(const QString &string)
{
    setValueForKey(string, ExceptiondatesStringKey);
}

void Recurrence::setExceptiondates(const QList<CalendarDate> &dates)
{
    const QString string = dateOnlyStrings(RecurrenceRule::normalizedExceptionDates(dates));
    const QString stored = exceptiondatesString();
    if (string == stored && !stored.isNull())
        return;
    // The undo step restores the dates as read now: the string may hold
    // dates that no cached list has seen yet.
    const QList<CalendarDate> previous = exceptiondates();
    ManagedObjectContext *context = managedObjectContext();
    UndoManager *undoManager = context ? context->undoManager() : nullptr;
    if (undoManager && !isDeleted()) {
        context->processPendingChanges();
        const std::weak_ptr<ManagedObject> weakSelf = weak_from_this();
        undoManager->registerUndo(this, [weakSelf, previous] {
            if (const auto self = weakSelf.lock())
                static_cast<Recurrence *>(self.get())->setExceptiondates(previous);
        });
    }
    disableUndo();
    setExceptiondatesString(string);
    enableUndo();
}

const QSet<CalendarDate> &Recurrence::runtimeExceptionDates() const
{
    if (!m_runtimeExceptionDates) {
        const QList<CalendarDate> dates = exceptiondates();
        m_runtimeExceptionDates = QSet<CalendarDate>(dates.cbegin(), dates.cend());
    }
    return *m_runtimeExceptionDates;
}

bool Recurrence::isExceptionDate(const CalendarDate &date) const
{
    return !date.isNull() && runtimeExceptionDates().contains(date.beginningOfDay());
}

void Recurrence::addExceptionDate(const CalendarDate &date)
{
    if (date.isNull() || isExceptionDate(date))
        return;
    QList<CalendarDate> dates = exceptiondates();
    dates.append(date.beginningOfDay());
    setExceptiondates(dates);
}

void Recurrence::removeExceptionDate(const CalendarDate &date)
{
    // Removing a day that is not there would leave an undo step that does nothing.
    if (!isExceptionDate(date))
        return;
    QList<CalendarDate> dates = exceptiondates();
    dates.removeOne(date.beginningOfDay());
    setExceptiondates(dates);
}

QList<CalendarDate> Recurrence::mutableSortedDateArrayFromSet(const QSet<CalendarDate> &dates)
{
    QList<CalendarDate> sorted(dates.cbegin(), dates.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Dictionaries ---------------------------------------------------------------

QVariant Recurrence::valueForKey(const QString &key) const
{
    if (key == BydayKey)
        return RecurrenceValues::bydayListValue(byday());
    if (const auto list = intLists().constFind(key); list != intLists().cend())
        return RecurrenceValues::intListValue((rule().*list->get)());
    if (key == ExceptiondatesKey)
        return RecurrenceValues::dateListValue(exceptiondates());
    if (key == FrequencyKey)
        return frequency();
    return ManagedObject::valueForKey(key);
}

bool Recurrence::setValueOfKey(const QString &key, const QVariant &value)
{
    if (key == FrequencyKey || key == ExceptiondatesStringKey) {
        QString string;
        if (!RecurrenceValues::readString(value, &string))
            return false;
        key == FrequencyKey ? setFrequency(string) : setExceptiondatesString(string);
        return true;
    }
    if (key == IntervalKey || key == CountKey || key == WeekstartdayKey) {
        std::optional<int> number;
        const bool isDay = key == WeekstartdayKey;
        if (!RecurrenceValues::readOptionalInt(value, isDay ? 0 : IntMin, isDay ? 6 : IntMax, &number))
            return false;
        setOptionalIntForKey(number, key);
        return true;
    }
    if (key == UntilKey) {
        QVariant date = value;
        if (!validateUntil(date))
            return false;
        setValueForKey(date, UntilKey);
        return true;
    }
    if (key == ExceptiondatesKey) {
        QList<CalendarDate> dates;
        if (!RecurrenceValues::readDateList(value, &dates))
            return false;
        setExceptiondates(dates);
        return true;
    }
    // The archived lists are decoded and written again, so that only lists
    // of the right kind are ever stored.
    const bool archived = key.endsWith(QLatin1String("Data"));
    const QString listKey = archived ? listKeyOfStoredKey().value(key) : key;
    QVariant list = value;
    if (archived && !isNullVariant(value)) {
        if (value.typeId() != QMetaType::QByteArray)
            return false;
        list = QVariant();
        if (listKey == BydayKey) {
            const auto decoded = RecurrenceValues::bydayListFromArchive(value.toByteArray());
            if (!decoded)
                return false;
            list = RecurrenceValues::bydayListValue(*decoded);
        } else if (const auto decoded = RecurrenceValues::intListFromArchive(value.toByteArray())) {
            list = RecurrenceValues::intListValue(*decoded);
        } else {
            return false;
        }
    }
    if (listKey == BydayKey) {
        QList<RecurrenceByday> days;
        if (!RecurrenceValues::readBydayList(list, &days))
            return false;
        setByday(days);
        return true;
    }
    if (intLists().contains(listKey)) {
        QList<int> numbers;
        if (!RecurrenceValues::readIntList(list, &numbers))
            return false;
        setIntList(numbers, listKey);
        return true;
    }
    return false;
}

QVariantMap Recurrence::valueDict() const
{
    QVariantMap values;
    for (const QString &key : recurrenceObservableValueNames())
        values.insert(key, valueForKey(key));
    return values;
}

void Recurrence::setValueDict(const QVariantMap &values)
{
    willChangeValueForKey(ValueDictKey);
    for (const QString &key : recurrenceObservableValueNames()) {
        if (!setValueOfKey(key, values.value(key)))
            qWarning("Recurrence::setValueDict: skipped a %s for \"%s\"", values.value(key).typeName(), qPrintable(key));
    }
    didChangeValueForKey(ValueDictKey);
}

QVariantMap Recurrence::dictionaryRepresentation() const
{
    QVariantMap internal;
    for (const QString &key : copyKeys())
        internal.insert(key, primitiveValueForKey(key));
    return {{InternalKey, internal}};
}

void Recurrence::setFromDictionaryRepresentation(const QVariantMap &representation)
{
    const QVariant internalValue = representation.value(InternalKey);
    if (internalValue.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap internal = internalValue.toMap();
    QStringList keys = copyKeys();
    keys.removeOne(FrequencyKey);
    keys.prepend(FrequencyKey);
    for (const QString &key : keys) {
        const auto entry = internal.constFind(key);
        if (entry != internal.cend() && !setValueOfKey(key, *entry))
            qWarning("Recurrence::setFromDictionaryRepresentation: skipped a %s for \"%s\"", entry->typeName(),
                     qPrintable(key));
    }
}

Recurrence *Recurrence::copy() const
{
    ManagedObjectContext *context = managedObjectContext();
    auto *copy = context ? context->insertNewObject<Recurrence>(QStringLiteral("Recurrence")) : nullptr;
    if (copy)
        copy->setValueDict(valueDict());
    return copy;
}

// Expansion and text ---------------------------------------------------------

std::optional<QList<CalendarDate>> Recurrence::recurrenceDates(const CalendarDate &eventStart,
                                                               const CalendarDate &calendarStart,
                                                               const CalendarDate &calendarEnd)
{
    const RecurrenceExpansion::Result result =
        RecurrenceExpansion::recurrenceDates(rule(), eventStart, calendarStart, calendarEnd);
    m_prunedEarlierEventDates = result.prunedEarlierEventDates;
    if (!result.eventsGeneratedToDate.isNull())
        m_runtimeEventsGeneratedToDate = result.eventsGeneratedToDate;
    return result.dates;
}

bool Recurrence::hasDatesBeyondDatesGenerated(const CalendarDate &eventStart) const
{
    return RecurrenceExpansion::hasDatesBeyondDatesGenerated(rule(), eventStart, m_runtimeEventsGeneratedToDate);
}

bool Recurrence::hasDatesBeforeDatesGenerated(const CalendarDate &eventStart, const CalendarDate &calendarStart) const
{
    return RecurrenceExpansion::hasDatesBeforeDatesGenerated(rule(), eventStart, calendarStart,
                                                             m_prunedEarlierEventDates);
}

QString Recurrence::iCalRepresentationWithFormatter(const RecurrenceDateFormatter &formatter) const
{
    return RecurrenceRuleText::iCalRepresentation(rule(), formatter);
}

bool Recurrence::setFromICalRepresentation(const QString &text, const RecurrenceDateFormatter &formatter)
{
    RecurrenceRule read = rule();
    if (!RecurrenceRuleText::setFromICalRepresentation(read, text, formatter))
        return false;
    setRule(read);
    return true;
}

QString Recurrence::iCalRepOfExceptionDatesWithFormatter(const RecurrenceDateFormatter &formatter) const
{
    return RecurrenceRuleText::iCalRepOfExceptionDates(rule(), formatter);
}

bool Recurrence::setFromICalRepOfExceptionDates(const QString &text, const RecurrenceDateFormatter &formatter)
{
    RecurrenceRule read = rule();
    if (!RecurrenceRuleText::setFromICalRepOfExceptionDates(read, text, formatter))
        return false;
    setExceptiondates(read.exceptiondates());
    return true;
}

// Lifecycle and notices ------------------------------------------------------

void Recurrence::awakeFromInsert()
{
    ManagedObject::awakeFromInsert();
    setFrequency(NoFreq);
    // A new rule has nothing to convert from the old exception-date form.
    setPrimitiveValueForKey(QStringLiteral(""), ExceptiondatesStringKey);
    m_prunedEarlierEventDates = false;
}

void Recurrence::awakeFromFetch()
{
    ManagedObject::awakeFromFetch();
    fixDateBoundaries504();
}

bool Recurrence::fixDateBoundaries504()
{
    if (m_inFixDateBoundaries504 || !primitiveValueForKey(ExceptiondatesStringKey).toString().isNull())
        return false;
    m_inFixDateBoundaries504 = true;
    // The old instants were taken at noon boundaries: past noon is the next day.
    QList<CalendarDate> days;
    const auto legacy = RecurrenceValues::dateListFromArchive(dataForKey(ExceptiondatesDataKey));
    for (const CalendarDate &date : legacy.value_or(QList<CalendarDate>()))
        days.append(date.legacyStartDay());
    setExceptiondatesString(dateOnlyStrings(days));
    m_inFixDateBoundaries504 = false;
    return true;
}

void Recurrence::willChangeValueForKey(const QString &key)
{
    ManagedObject::willChangeValueForKey(key);
    if (const auto list = listKeyOfStoredKey().constFind(key); list != listKeyOfStoredKey().cend())
        ManagedObject::willChangeValueForKey(*list);
}

void Recurrence::didChangeValueForKey(const QString &key)
{
    if (key != ValueDictKey && key != EventKey) {
        m_rule.reset();
        m_runtimeExceptionDates.reset();
    }
    if (const auto list = listKeyOfStoredKey().constFind(key); list != listKeyOfStoredKey().cend())
        ManagedObject::didChangeValueForKey(*list);
    ManagedObject::didChangeValueForKey(key);
}
