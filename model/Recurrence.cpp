#include "model/Recurrence.h"
#include "platform/values/VariantKinds.h"

#include "model/CalendarEvent.h"
#include "model/ModelConstants.h"
#include "model/ModelLog.h"
#include "model/RecurrenceExpansion.h"
#include "model/RecurrenceRuleText.h"
#include "model/RecurrenceValues.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/undo/UndoManager.h"

#include <QHash>
#include <QScopedValueRollback>

#include <algorithm>
#include <limits>

namespace {

const RelationshipKey EventKey(QStringLiteral("event"));
const QString ValueDictKey = QStringLiteral("valueDict");

constexpr int RuleIntMin = std::numeric_limits<qint32>::min();
constexpr int RuleIntMax = std::numeric_limits<qint32>::max();

// The number lists: how each is read from the rule, and its row.
struct IntList
{
    QList<int> (RecurrenceRule::*get)() const;
    const ArchivedAttribute<Recurrence, QList<int>> *attribute;
};

const QHash<QString, IntList> &intLists()
{
    static const QHash<QString, IntList> lists = [] {
        const Recurrence::Attributes &keys = Recurrence::keys();
        QHash<QString, IntList> byName;
        for (const IntList &list : {IntList{&RecurrenceRule::bymonth, &keys.bymonth},
                                    IntList{&RecurrenceRule::bymonthday, &keys.bymonthday},
                                    IntList{&RecurrenceRule::byyearday, &keys.byyearday},
                                    IntList{&RecurrenceRule::byweeknumber, &keys.byweeknumber},
                                    IntList{&RecurrenceRule::bysetpos, &keys.bysetpos}})
            byName.insert(list.attribute->name(), list);
        return byName;
    }();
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

const Recurrence::Attributes &Recurrence::keys()
{
    static const Attributes table;
    return table;
}

const QStringList &Recurrence::copyKeys()
{
    static const QStringList keys = Recurrence::keys().copyKeys();
    return keys;
}

const QStringList &Recurrence::recurrenceObservableValueNames()
{
    static const QStringList keys = Recurrence::keys().observableKeys();
    return keys;
}

const AttributeRow *Recurrence::archivedListRow(const QString &key)
{
    const AttributeRow *row = keys().row(key);
    const bool isList = row && row != &keys().exceptiondates && row->storedKey().name() != row->name();
    return isList ? row : nullptr;
}

// The rule value -------------------------------------------------------------

const RecurrenceRule &Recurrence::rule() const
{
    if (m_rule && (!m_rule->endsReadFrom || *m_rule->endsReadFrom == eventStartDay()))
        return m_rule->rule;
    RecurrenceRule rule = storedRule();
    std::optional<CalendarDate> endsReadFrom;
    if (rule.count() && !rule.until().isNull()) {
        endsReadFrom = eventStartDay();
        rule = RecurrenceExpansion::withOneEnd(rule, *endsReadFrom);
    }
    m_rule = std::make_unique<ReadRule>(ReadRule{std::move(rule), endsReadFrom});
    return m_rule->rule;
}

RecurrenceRule Recurrence::storedRule() const
{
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
    rule.setExceptiondates(heldExceptionDates());
    return rule;
}

CalendarDate Recurrence::eventStartDay() const
{
    const auto *owner = dynamic_cast<const Event *>(event());
    return owner ? owner->startDate() : CalendarDate();
}

bool Recurrence::storesBothEnds() const
{
    return count().has_value() && !until().isNull();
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
    const QString stored = value(keys().frequency);
    return stored.isEmpty() ? NoFreq : stored;
}

void Recurrence::setFrequency(const QString &frequency)
{
    const QString given = frequency.isEmpty() ? NoFreq : frequency;
    const bool changed = given != primitiveValueForKey(keys().frequency).toString();
    setValue(keys().frequency, given.toLower());
    if (changed)
        setExceptiondates({});
}

std::optional<int> Recurrence::interval() const
{
    return value(keys().interval);
}

void Recurrence::setInterval(std::optional<int> interval)
{
    setValue(keys().interval, interval);
}

std::optional<int> Recurrence::count() const
{
    return value(keys().count);
}

void Recurrence::setCount(std::optional<int> count)
{
    setValue(keys().count, count);
}

CalendarDate Recurrence::until() const
{
    return value(keys().until);
}

void Recurrence::setUntil(const CalendarDate &until)
{
    QVariant value = RecurrenceValues::dateValue(until);
    if (validateUntil(value))
        setValueForKey(value, keys().until);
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
    return value(keys().weekstartday);
}

void Recurrence::setWeekstartday(std::optional<int> weekstartday)
{
    setValue(keys().weekstartday, weekstartday);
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

void Recurrence::setListData(const QVariant &listValue, const TypedAttributeKey<QByteArray> &dataKey)
{
    setValue(dataKey, RecurrenceValues::archivedList(listValue));
}

void Recurrence::setByday(const QList<RecurrenceByday> &byday)
{
    setListData(RecurrenceValues::bydayListValue(byday), keys().byday.stored());
}

void Recurrence::setIntList(QList<int> list, const IntListAttribute &attribute)
{
    std::sort(list.begin(), list.end());
    setListData(RecurrenceValues::intListValue(list), attribute.stored());
}

void Recurrence::setBymonth(const QList<int> &bymonth) { setIntList(bymonth, keys().bymonth); }
void Recurrence::setBymonthday(const QList<int> &bymonthday) { setIntList(bymonthday, keys().bymonthday); }
void Recurrence::setByyearday(const QList<int> &byyearday) { setIntList(byyearday, keys().byyearday); }
void Recurrence::setByweeknumber(const QList<int> &byweeknumber) { setIntList(byweeknumber, keys().byweeknumber); }
void Recurrence::setBysetpos(const QList<int> &bysetpos) { setIntList(bysetpos, keys().bysetpos); }

QByteArray Recurrence::bydayData() const { return value(keys().byday.stored()); }
void Recurrence::setBydayData(const QByteArray &data) { setValue(keys().byday.stored(), data); }
QByteArray Recurrence::bymonthData() const { return value(keys().bymonth.stored()); }
void Recurrence::setBymonthData(const QByteArray &data) { setValue(keys().bymonth.stored(), data); }
QByteArray Recurrence::bymonthdayData() const { return value(keys().bymonthday.stored()); }
void Recurrence::setBymonthdayData(const QByteArray &data) { setValue(keys().bymonthday.stored(), data); }
QByteArray Recurrence::byyeardayData() const { return value(keys().byyearday.stored()); }
void Recurrence::setByyeardayData(const QByteArray &data) { setValue(keys().byyearday.stored(), data); }
QByteArray Recurrence::byweeknumberData() const { return value(keys().byweeknumber.stored()); }
void Recurrence::setByweeknumberData(const QByteArray &data) { setValue(keys().byweeknumber.stored(), data); }
QByteArray Recurrence::bysetposData() const { return value(keys().bysetpos.stored()); }
void Recurrence::setBysetposData(const QByteArray &data) { setValue(keys().bysetpos.stored(), data); }

// Exception dates ------------------------------------------------------------

QString Recurrence::exceptiondatesString() const
{
    return value(keys().exceptiondates.stored());
}

void Recurrence::setExceptiondatesString(const QString &string)
{
    setValue(keys().exceptiondates.stored(), string);
}

void Recurrence::setExceptiondates(const QList<CalendarDate> &dates)
{
    // The dates given replace the gathered ones too.
    if (!m_gatheredExceptionDates.isEmpty()) {
        m_gatheredExceptionDates.clear();
        m_rule.reset();
        m_runtimeExceptionDates.reset();
    }
    const QString string = dateOnlyStrings(RecurrenceRule::normalizedExceptionDates(dates));
    const QString stored = exceptiondatesString();
    if (string == stored && !stored.isNull())
        return;
    // The undo step restores the dates as read now: the string may hold
    // dates that no cached list has seen yet.
    const UndoableChange step(*this, keys().exceptiondates.restoring(*this, exceptiondates()), nullptr);
    setExceptiondatesString(string);
}

QList<CalendarDate> Recurrence::heldExceptionDates() const
{
    return datesFromDateOnlyStrings(exceptiondatesString()) + m_gatheredExceptionDates;
}

const QSet<CalendarDate> &Recurrence::runtimeExceptionDates() const
{
    // From the dates alone: a pass over the events asks each series whether
    // its master's day is an exception, and making the whole rule for that
    // decoded every list of it.
    if (!m_runtimeExceptionDates) {
        const QList<CalendarDate> dates =
            m_rule ? m_rule->rule.exceptiondates() : RecurrenceRule::normalizedExceptionDates(heldExceptionDates());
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
    const CalendarDate day = date.beginningOfDay();
    if (m_exceptionDateBatches == 0) {
        QList<CalendarDate> dates = exceptiondates();
        dates.append(day);
        setExceptiondates(dates);
        return;
    }
    m_gatheredExceptionDates.append(day);
    if (m_rule)
        m_rule->rule.addExceptionDate(day);
    if (m_runtimeExceptionDates)
        m_runtimeExceptionDates->insert(day);
    if (auto *master = dynamic_cast<CalendarEvent *>(event()))
        master->recurrenceChanged();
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

Recurrence::ExceptionDateBatch::ExceptionDateBatch(Recurrence &rule)
    : m_rule(rule)
{
    ++m_rule.m_exceptionDateBatches;
}

Recurrence::ExceptionDateBatch::~ExceptionDateBatch()
{
    if (--m_rule.m_exceptionDateBatches == 0)
        m_rule.storeGatheredExceptionDates();
}

void Recurrence::storeGatheredExceptionDates()
{
    if (m_gatheredExceptionDates.isEmpty())
        return;
    // Read with the gathered days; setting them stores them all.
    const QList<CalendarDate> dates = exceptiondates();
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
    const Attributes &attributes = keys();
    if (key == attributes.byday.name())
        return RecurrenceValues::bydayListValue(byday());
    if (const auto list = intLists().constFind(key); list != intLists().cend())
        return RecurrenceValues::intListValue((rule().*list->get)());
    if (key == attributes.exceptiondates.name())
        return RecurrenceValues::dateListValue(exceptiondates());
    if (key == attributes.frequency.name())
        return frequency();
    if ((key == attributes.count.name() || key == attributes.until.name()) && storesBothEnds())
        return endValue(key);
    return OVManagedObject::valueForKey(key);
}

bool Recurrence::setValueOfKey(const QString &key, const QVariant &value)
{
    const Attributes &attributes = keys();
    if (key == attributes.frequency.name() || key == attributes.exceptiondates.stored().name()) {
        QString string;
        if (!RecurrenceValues::readString(value, &string))
            return false;
        key == attributes.frequency.name() ? setFrequency(string) : setExceptiondatesString(string);
        return true;
    }
    for (const Attribute<Recurrence, std::optional<int>> *attribute :
         {&attributes.interval, &attributes.count, &attributes.weekstartday}) {
        if (key != attribute->name())
            continue;
        std::optional<int> number;
        const bool isDay = attribute == &attributes.weekstartday;
        if (!RecurrenceValues::readOptionalInt(value, isDay ? 0 : RuleIntMin, isDay ? 6 : RuleIntMax, &number))
            return false;
        setValue(*attribute, number);
        return true;
    }
    if (key == attributes.until.name()) {
        QVariant date = value;
        if (!validateUntil(date))
            return false;
        setValueForKey(date, attributes.until);
        return true;
    }
    if (key == attributes.exceptiondates.name()) {
        QList<CalendarDate> dates;
        if (!RecurrenceValues::readDateList(value, &dates))
            return false;
        setExceptiondates(dates);
        return true;
    }
    const AttributeRow *listRow = archivedListRow(key);
    if (!listRow)
        return false;
    // The archived lists are decoded and written again, so that only lists
    // of the right kind are ever stored.
    const bool archived = key == listRow->storedKey().name();
    QVariant list = value;
    if (archived && !isNullVariant(value)) {
        if (value.typeId() != QMetaType::QByteArray)
            return false;
        list = QVariant();
        if (listRow == &attributes.byday) {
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
    if (listRow == &attributes.byday) {
        QList<RecurrenceByday> days;
        if (!RecurrenceValues::readBydayList(list, &days))
            return false;
        setByday(days);
        return true;
    }
    QList<int> numbers;
    if (!RecurrenceValues::readIntList(list, &numbers))
        return false;
    setIntList(numbers, *intLists().value(listRow->name()).attribute);
    return true;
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
            qCWarning(modelLog, "Recurrence::setValueDict: skipped a %s for \"%s\"", values.value(key).typeName(),
                      qPrintable(key));
    }
    didChangeValueForKey(ValueDictKey);
}

QVariant Recurrence::endValue(const QString &key) const
{
    if (key == keys().until.name())
        return RecurrenceValues::dateValue(rule().until());
    const std::optional<int> count = rule().count();
    return count ? QVariant(*count) : QVariant();
}

QVariantMap Recurrence::dictionaryRepresentation() const
{
    QVariantMap internal = storedValues(AttributeUse::Copied);
    // A copy starts on another day: it takes the end the rule has here.
    if (storesBothEnds())
        for (const QString &key : {keys().count.name(), keys().until.name()})
            internal.insert(key, endValue(key));
    return {{InternalKey, internal}};
}

void Recurrence::setFromDictionaryRepresentation(const QVariantMap &representation)
{
    const QVariant internalValue = representation.value(InternalKey);
    if (internalValue.typeId() != QMetaType::QVariantMap)
        return;
    // The frequency comes before the exception dates (Attributes), so it
    // cannot clear the pasted ones.
    const QVariantMap internal = internalValue.toMap();
    for (const QString &key : copyKeys()) {
        const auto entry = internal.constFind(key);
        if (entry != internal.cend() && !setValueOfKey(key, *entry))
            qCWarning(modelLog, "Recurrence::setFromDictionaryRepresentation: skipped a %s for \"%s\"",
                      entry->typeName(), qPrintable(key));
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
    return takeRecurrenceDates(RecurrenceExpansion::recurrenceDates(rule(), eventStart, calendarStart, calendarEnd));
}

std::optional<QList<CalendarDate>> Recurrence::takeRecurrenceDates(const RecurrenceExpansion::Result &result)
{
    m_prunedEarlierEventDates = result.prunedEarlierEventDates;
    m_runtimeExhausted = result.exhausted;
    if (!result.eventsGeneratedToDate.isNull())
        m_runtimeEventsGeneratedToDate = result.eventsGeneratedToDate;
    return result.dates;
}

bool Recurrence::hasDatesBeyondDatesGenerated() const
{
    RecurrenceExpansion::Result last;
    last.eventsGeneratedToDate = m_runtimeEventsGeneratedToDate;
    last.exhausted = m_runtimeExhausted;
    return RecurrenceExpansion::hasDatesBeyondDatesGenerated(rule(), last);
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
    OVManagedObject::awakeFromInsert();
    // A rule just made reads as the model's defaults, which are what a rule
    // that does not repeat holds ("nofreq", no exception dates): it stores
    // nothing of its own.
    m_prunedEarlierEventDates = false;
}

void Recurrence::awakeFromFetch()
{
    OVManagedObject::awakeFromFetch();
    fixDateBoundaries504();
}

bool Recurrence::fixDateBoundaries504()
{
    if (m_inFixDateBoundaries504 || !primitiveValueForKey(keys().exceptiondates.stored()).toString().isNull())
        return false;
    const QScopedValueRollback inFix(m_inFixDateBoundaries504, true);
    // The old instants were taken at noon boundaries: past noon is the next day.
    QList<CalendarDate> days;
    const auto legacy = RecurrenceValues::dateListFromArchive(value(keys().exceptiondatesData));
    for (const CalendarDate &date : legacy.value_or(QList<CalendarDate>()))
        days.append(date.legacyStartDay());
    setExceptiondatesString(dateOnlyStrings(days));
    return true;
}

// A change of a stored form is announced as a change of what it decodes to.
void Recurrence::willChangeValueForKey(const QString &key)
{
    OVManagedObject::willChangeValueForKey(key);
    const AttributeRow *row = keys().row(key);
    if (row && key == row->storedKey().name() && key != row->name())
        OVManagedObject::willChangeValueForKey(row->name());
}

void Recurrence::didChangeValueForKey(const QString &key)
{
    if (key != ValueDictKey && key != EventKey.name()) {
        m_rule.reset();
        m_runtimeExceptionDates.reset();
        if (auto *master = dynamic_cast<CalendarEvent *>(event()))
            master->recurrenceChanged();
    }
    const AttributeRow *row = keys().row(key);
    if (row && key == row->storedKey().name() && key != row->name())
        OVManagedObject::didChangeValueForKey(row->name());
    OVManagedObject::didChangeValueForKey(key);
}
