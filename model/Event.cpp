#include "model/Event.h"

#include "model/Calendar.h"
#include "model/DisplayStyle.h"
#include "model/EventTitleLook.h"
#include "model/LegacyDates.h"
#include "model/ModelConstants.h"
#include "model/ModelLog.h"
#include "model/OVManagedObjectContext.h"
#include "platform/archive/Archive.h"
#include "platform/keyboard/KeyModifiers.h"
#include "platform/keyboard/KeyboardState.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/notify/NotificationQueue.h"
#include "platform/settings/UserSettings.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/strings/LocalizedString.h"
#include "platform/text/TextConstants.h"
#include "platform/text/UserFont.h"
#include "platform/values/Clock.h"

#include <QDebug>
#include <QScopedValueRollback>

#include <cmath>

namespace {

const QString CalendarKey = QStringLiteral("calendar");

const int OneMinute = 60;
const qreal FactoryTitlePointSize = 9.0;

CalendarDate dateByAddingSeconds(const CalendarDate &date, qint64 seconds)
{
    const qint64 days = seconds / CalendarDate::SecondsPerDay;
    return date.dateByAddingComponents(0, 0, int(days), 0, 0, int(seconds - days * CalendarDate::SecondsPerDay));
}

qint64 secondsBetween(const CalendarDate &from, const CalendarDate &to)
{
    if (from.isNull() || to.isNull())
        return 0;
    return qint64(to.dayNumber() - from.dayNumber()) * CalendarDate::SecondsPerDay + to.secondOfDay() - from.secondOfDay();
}

int ordering(std::strong_ordering order)
{
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

template<typename T>
int ordering(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

AttributedString titleWithAttribute(AttributedString title, const QVariant &value, const QString &name)
{
    title.setAttribute(value, name);
    return title;
}

ParagraphStyle paragraphStyleAtStart(const AttributedString &title)
{
    const QVariant style = title.isEmpty() ? QVariant() : title.attributeAt(ParagraphStyleAttributeName, 0);
    if (style.metaType() == QMetaType::fromType<ParagraphStyle>())
        return style.value<ParagraphStyle>();
    return ParagraphStyle::defaultParagraphStyle();
}

} // namespace

NestingCounter Event::s_suppressAllEventsNeedsDisplay;

const Event::Attributes &Event::keys()
{
    static const Attributes table;
    return table;
}

Event::Event() = default;

Event::~Event() = default;

Calendar *Event::calendar() const
{
    return dynamic_cast<Calendar *>(objectForKey(CalendarKey));
}

void Event::setCalendar(Calendar *calendar)
{
    setObjectForKey(calendar, CalendarKey);
}

// Undo rule --------------------------------------------------------------------

bool Event::registersOwnUndo() const
{
    return OVManagedObject::registersOwnUndo() && !m_eventInSetFromDict && m_userVerifyBeforeChanges;
}

// Dates ------------------------------------------------------------------------

CalendarDate Event::startDateAndTime() const
{
    return runtimeDate(true);
}

CalendarDate Event::endDateAndTime() const
{
    return runtimeDate(false);
}

CalendarDate Event::runtimeDate(bool start) const
{
    CalendarDate &cache = start ? m_runtimeStartDateAndTime : m_runtimeEndDateAndTime;
    if (cache.isNull()) {
        // Filling a cache, or converting an old document's date once, is not a
        // change the caller can see.
        Event *self = const_cast<Event *>(this);
        self->updateRuntimeDate(start);
        if (cache.isNull())
            self->adoptLegacyDate(start);
    }
    return cache;
}

void Event::updateRuntimeDate(bool start)
{
    CalendarDate &cache = start ? m_runtimeStartDateAndTime : m_runtimeEndDateAndTime;
    cache = CalendarDate::dateWithNoTimeZoneString(
        primitiveValueForKey(start ? keys().startDateAndTimeString : keys().endDateAndTimeString).toString());
}

void Event::updateRuntimeStartDateAndTimeFromStringProperty()
{
    updateRuntimeDate(true);
}

void Event::updateRuntimeEndDateAndTimeFromStringProperty()
{
    updateRuntimeDate(false);
}

void Event::adoptLegacyDate(bool start)
{
    const AttributeKey &runtimeKey = start ? keys().startDateAndTime : keys().endDateAndTime;
    const CalendarDate legacy = legacyDate(primitiveValueForKey(runtimeKey));
    if (legacy.isNull())
        return;
    setPrimitiveValueForKey(QVariant(), runtimeKey);
    setValue(start ? keys().startDateAndTimeString : keys().endDateAndTimeString, legacy.descriptionNoTimeZone());
    updateRuntimeDate(start);
}

void Event::setStartDateAndTime(const CalendarDate &given)
{
    const Attributes &attributes = keys();
    const CalendarDate priorStartDay = startDate();
    const CalendarDate priorEnd = endDate();
    // The day and time setters make the step of their own.
    std::optional<UndoableChange> step;
    if (!m_inSetStartTime && !m_inSetStartDate) {
        const CalendarDate old = startDateAndTime();
        step.emplace(*this, UndoableChange::callOn(*this, [old](Event &self) { self.setStartDateAndTime(old); }),
                     attributes.startDateAndTime.undoActionName());
    }
    const bool creating = isBeingCreated();
    const qint64 keptDuration = creating ? 0 : qint64(duration());

    QVariant proposal = QVariant::fromValue(given);
    validateValueForKey(proposal, attributes.startDateAndTime.name());
    const CalendarDate date = proposal.value<CalendarDate>();

    if (!m_inSetStartTime)
        willChangeValueForKey(attributes.startTime.name());
    if (!m_inSetStartDate)
        willChangeValueForKey(attributes.startDate.name());
    willChangeValueForKey(attributes.startDateAndTime.name());
    setValue(attributes.startDateAndTimeString, date.isNull() ? QString() : date.descriptionNoTimeZone());
    updateRuntimeDate(true);
    didChangeValueForKey(attributes.startDateAndTime.name());
    setAllDayStartDateString(m_runtimeStartDateAndTime.beginningOfDay().descriptionDateOnly());
    if (!m_inSetStartTime)
        didChangeValueForKey(attributes.startTime.name());
    if (!m_inSetStartDate)
        didChangeValueForKey(attributes.startDate.name());

    if (!creating) {
        const auto noQuestion = suppressingUserVerifyBeforeChanges();
        setEndDateAndTime(dateByAddingSeconds(date, keptDuration));
    }
    postEventDateChanged(priorStartDay, date.beginningOfDay(), priorEnd, endDate());
}

void Event::setEndDateAndTime(const CalendarDate &given)
{
    const Attributes &attributes = keys();
    const CalendarDate priorEnd = endDate();
    std::optional<UndoableChange> step;
    if (!m_inSetEndTime && !m_inSetEndDate) {
        const CalendarDate old = endDateAndTime();
        step.emplace(*this, UndoableChange::callOn(*this, [old](Event &self) { self.setEndDateAndTime(old); }),
                     attributes.endDateAndTime.undoActionName());
    }
    QVariant proposal = QVariant::fromValue(given);
    validateValueForKey(proposal, attributes.endDateAndTime.name());
    const CalendarDate date = proposal.value<CalendarDate>();

    if (!m_inSetEndTime)
        willChangeValueForKey(attributes.endTime.name());
    if (!m_inSetEndDate)
        willChangeValueForKey(attributes.endDate.name());
    willChangeValueForKey(attributes.endDateAndTime.name());
    setValue(attributes.endDateAndTimeString, date.isNull() ? QString() : date.descriptionNoTimeZone());
    updateRuntimeDate(false);
    didChangeValueForKey(attributes.endDateAndTime.name());
    setAllDayEndDateString(m_runtimeEndDateAndTime.endOfDay().descriptionDateOnly());
    // An end moved along with a new start day or time is told with the start.
    if (!m_inSetStartTime && !m_inSetStartDate)
        postEventDateChanged(startDate(), startDate(), priorEnd, date.endOfDay());
    if (!m_inSetEndTime)
        didChangeValueForKey(attributes.endTime.name());
    if (!m_inSetEndDate)
        didChangeValueForKey(attributes.endDate.name());
}

void Event::replaceDateOrTime(bool &flag, void (Event::*setter)(const CalendarDate &), const CalendarDate &old,
                              const char *actionNameKey, const std::function<void()> &change)
{
    const QScopedValueRollback inSetter(flag, true);
    const UndoableChange step(*this, UndoableChange::callOn(*this, [setter, old](Event &self) { (self.*setter)(old); }),
                              actionNameKey);
    change();
}

void Event::setStartTime(const CalendarDate &time)
{
    if (time.isNull())
        return;
    const ComputedAttribute<Event, CalendarDate> &key = keys().startTime;
    replaceDateOrTime(m_inSetStartTime, &Event::setStartTime, startTime(), key.undoActionName(), [&] {
        const CalendarDate day = startDate();
        willChangeValueForKey(key.name());
        setStartDateAndTime(CalendarDate::fromDayNumber(day.dayNumber(), time.secondOfDay()));
        didChangeValueForKey(key.name());
    });
}

void Event::setStartDate(const CalendarDate &date)
{
    if (date.isNull())
        return;
    const ComputedAttribute<Event, CalendarDate> &key = keys().startDate;
    replaceDateOrTime(m_inSetStartDate, &Event::setStartDate, startDate(), key.undoActionName(), [&] {
        const CalendarDate time = startTime();
        willChangeValueForKey(key.name());
        setStartDateAndTime(CalendarDate::fromDayNumber(date.dayNumber(), time.secondOfDay()));
        didChangeValueForKey(key.name());
    });
}

void Event::setEndTime(const CalendarDate &time)
{
    if (time.isNull())
        return;
    const ComputedAttribute<Event, CalendarDate> &key = keys().endTime;
    replaceDateOrTime(m_inSetEndTime, &Event::setEndTime, endTime(), key.undoActionName(), [&] {
        const CalendarDate day = endDate();
        willChangeValueForKey(key.name());
        setEndDateAndTime(CalendarDate::fromDayNumber(day.dayNumber(), time.secondOfDay()));
        didChangeValueForKey(key.name());
    });
}

void Event::setEndDate(const CalendarDate &date)
{
    if (date.isNull())
        return;
    const ComputedAttribute<Event, CalendarDate> &key = keys().endDate;
    replaceDateOrTime(m_inSetEndDate, &Event::setEndDate, endDate(), key.undoActionName(), [&] {
        const CalendarDate time = endTime();
        willChangeValueForKey(key.name());
        setEndDateAndTime(CalendarDate::fromDayNumber(date.dayNumber(), time.secondOfDay()));
        didChangeValueForKey(key.name());
    });
}

void Event::setDatesOfNewEvent(const CalendarDate &start, const CalendarDate &given)
{
    const CalendarDate end = given < start ? start : given;
    const QString startString = start.descriptionNoTimeZone();
    const QString endString = end.descriptionNoTimeZone();
    const Attributes &attributes = keys();
    setPrimitiveValue(attributes.startDateAndTimeString, startString);
    setPrimitiveValue(attributes.endDateAndTimeString, endString);
    setPrimitiveValue(attributes.allDayStartDateInt, std::optional<int>(start.dateOnlyInt()));
    setPrimitiveValue(attributes.allDayEndDateInt, std::optional<int>(end.dateOnlyInt()));
    // What the stored strings read back as: they keep minutes, not seconds.
    const auto toMinute = [](const CalendarDate &date) {
        return CalendarDate::fromDayNumber(date.dayNumber(), date.secondOfDay() - date.secondOfDay() % 60);
    };
    m_runtimeStartDateAndTime = toMinute(start);
    m_runtimeEndDateAndTime = toMinute(end);
}

bool Event::allDay() const
{
    return value(keys().allDay);
}

QVariant Event::allDayStartDateInt() const
{
    return primitiveValueForKey(keys().allDayStartDateInt);
}

QVariant Event::allDayEndDateInt() const
{
    return primitiveValueForKey(keys().allDayEndDateInt);
}

void Event::setAllDay(bool allDay)
{
    const Attributes &attributes = keys();
    const UndoableChange step(*this, attributes.allDay.restoring(*this, this->allDay()), attributes.allDay.undoActionName());
    setValue(attributes.allDay, allDay);
    // Observers read every date and the title again; the dates stay.
    for (const AttributeRow *row : {static_cast<const AttributeRow *>(&attributes.startDateAndTime),
                                    static_cast<const AttributeRow *>(&attributes.startDate),
                                    static_cast<const AttributeRow *>(&attributes.startTime),
                                    static_cast<const AttributeRow *>(&attributes.endDateAndTime),
                                    static_cast<const AttributeRow *>(&attributes.endDate),
                                    static_cast<const AttributeRow *>(&attributes.endTime),
                                    static_cast<const AttributeRow *>(&attributes.title)}) {
        willChangeValueForKey(row->name());
        didChangeValueForKey(row->name());
    }
    postEventDateChanged();
}

namespace {

std::optional<int> dayNumberOfString(const QString &string)
{
    return string.isEmpty() ? std::nullopt : std::optional<int>(string.toInt());
}

} // namespace

void Event::setAllDayStartDateString(const QString &string)
{
    setValue(keys().allDayStartDateInt, dayNumberOfString(string));
}

void Event::setAllDayEndDateString(const QString &string)
{
    setValue(keys().allDayEndDateInt, dayNumberOfString(string));
}

int Event::startDateAndTimeGMTSecondsOffset() const
{
    return value(keys().startDateAndTimeGMTSecondsOffset);
}

int Event::endDateAndTimeGMTSecondsOffset() const
{
    return value(keys().endDateAndTimeGMTSecondsOffset);
}

void Event::setStartDateAndTimeGMTSecondsOffset(int offset)
{
    setValue(keys().startDateAndTimeGMTSecondsOffset, offset);
}

void Event::setEndDateAndTimeGMTSecondsOffset(int offset)
{
    setValue(keys().endDateAndTimeGMTSecondsOffset, offset);
}

int Event::allDayDisplayIndex() const
{
    return value(keys().allDayDisplayIndex);
}

void Event::setAllDayDisplayIndex(int index)
{
    setValue(keys().allDayDisplayIndex, index);
}

double Event::duration() const
{
    return double(secondsBetween(startDateAndTime(), endDateAndTime()));
}

bool Event::fallsOnDateIgnoringTime(const CalendarDate &date) const
{
    return startDate().isLessThanOrEqualToIgnoringTime(date) && endDate().isGreaterThanOrEqualToIgnoringTime(date);
}

bool Event::moreThanOneDay() const
{
    return !startDate().isEqualToIgnoringTime(endDate());
}

bool Event::validateValueForKey(QVariant &value, const QString &key)
{
    const Attributes &attributes = keys();
    const bool start = key == attributes.startDateAndTime.name();
    const bool end = key == attributes.endDateAndTime.name();
    if (start || end) {
        CalendarDate::makeCalendarDate(&value);
        if (end && !isBeingCreated() && value.metaType() == QMetaType::fromType<CalendarDate>()) {
            const CalendarDate startDate = startDateAndTime();
            if (value.value<CalendarDate>() < startDate)
                value = QVariant::fromValue(dateByAddingSeconds(startDate, OneMinute));
        }
        return !value.isValid() || value.metaType() == QMetaType::fromType<CalendarDate>();
    }
    return OVManagedObject::validateValueForKey(value, key);
}

QVariant Event::valueForKey(const QString &key) const
{
    const Attributes &attributes = keys();
    if (key == attributes.startDateAndTime.name() || key == attributes.startTime.name())
        return QVariant::fromValue(startDateAndTime());
    if (key == attributes.endDateAndTime.name() || key == attributes.endTime.name())
        return QVariant::fromValue(endDateAndTime());
    if (key == attributes.startDate.name())
        return QVariant::fromValue(startDate());
    if (key == attributes.endDate.name())
        return QVariant::fromValue(endDate());
    if (key == attributes.title.name())
        return title();
    if (key == attributes.titleAttributedString.name())
        return QVariant::fromValue(titleAttributedString());
    if (key == attributes.shadowColor.name())
        return shadowColor();
    if (key == attributes.shadowColor.stored().name())
        return shadowColorData();
    if (key == attributes.eventListRefreshProperty.name())
        return {};
    return OVManagedObject::valueForKey(key);
}

// Change signalling -----------------------------------------------------------

void Event::postEventDateChanged(const CalendarDate &priorStartDate, const CalendarDate &newStartDate,
                                 const CalendarDate &priorEndDate, const CalendarDate &newEndDate)
{
    if (m_suppressEventDateChangedNotifications.isRaised())
        return;
    QVariantMap userInfo;
    const auto put = [&userInfo](const QString &key, const CalendarDate &given, const CalendarDate &current) {
        const CalendarDate date = given.isNull() ? current : given;
        if (!date.isNull())
            userInfo.insert(key, QVariant::fromValue(date));
    };
    put(EventPriorStartDate, priorStartDate, startDate());
    put(EventNewStartDate, newStartDate, startDate());
    put(EventPriorEndDate, priorEndDate, endDate());
    put(EventNewEndDate, newEndDate, endDate());
    NotificationCenter::defaultCenter().post(EventDateChangedNotification, static_cast<const ManagedObject *>(this),
                                             userInfo);
}

void Event::postEventDateChanged()
{
    postEventDateChanged({}, {}, {}, {});
}

bool Event::shouldUserVerifyBeforeChange() const
{
    return m_userVerifyBeforeChanges && !shouldSuppressUserVerifyBeforeChanges();
}

bool Event::affectsEventListRefresh(const QString &key)
{
    // The stored forms too: undo through the store's own history restores
    // them without the setters that announce the keys read from them.
    const Attributes &attributes = keys();
    return key == attributes.title.name() || key == attributes.startDate.name() || key == attributes.startTime.name()
        || key == attributes.startDateAndTime.name() || key == attributes.endDate.name()
        || key == attributes.endTime.name() || key == attributes.endDateAndTime.name()
        || key == attributes.titleAttributedString.stored().name() || key == attributes.startDateAndTimeString.name()
        || key == attributes.endDateAndTimeString.name();
}

void Event::setEventListRefreshProperty(const QVariant &)
{
    willChangeValueForKey(keys().eventListRefreshProperty.name());
    didChangeValueForKey(keys().eventListRefreshProperty.name());
}

void Event::willChangeValueForKey(const QString &key)
{
    OVManagedObject::willChangeValueForKey(key);
    if (affectsEventListRefresh(key))
        OVManagedObject::willChangeValueForKey(keys().eventListRefreshProperty.name());
}

void Event::didChangeValueForKey(const QString &key)
{
    OVManagedObject::didChangeValueForKey(key);
    if (!m_inFixDateBoundaries504)
        followChange(key);
    // Told last, so that the list reads the caches already refreshed.
    if (affectsEventListRefresh(key))
        OVManagedObject::didChangeValueForKey(keys().eventListRefreshProperty.name());
}

void Event::followChange(const QString &key)
{
    if (key != CalendarKey)
        needsDisplay();
    // Changes that reach the stored forms without going through the setters
    // (undo through the context's own tracking, a dictionary) must refresh the
    // caches built from them.
    const Attributes &attributes = keys();
    if (key == attributes.titleAttributedString.stored().name() && !m_inSetTitleAttributedString)
        m_titleAttributedString.reset();
    const bool startString = key == attributes.startDateAndTimeString.name();
    const bool endString = key == attributes.endDateAndTimeString.name();
    const CalendarDate priorStart = startString ? m_runtimeStartDateAndTime.beginningOfDay() : CalendarDate();
    const CalendarDate priorEnd = endString ? m_runtimeEndDateAndTime.endOfDay() : CalendarDate();
    if (startString)
        updateRuntimeDate(true);
    if (endString)
        updateRuntimeDate(false);
    const ManagedObjectContext *context = managedObjectContext();
    const UndoManager *manager = context ? context->undoManager() : nullptr;
    if (manager && (manager->isUndoing() || manager->isRedoing())) {
        // The prior day of a restored string is the one the cache held: the
        // per-day lists must drop both the old and the new days.
        if (startString || endString || key == attributes.allDay.name() || key == attributes.startDateAndTime.name()
            || key == attributes.endDateAndTime.name())
            postEventDateChanged(priorStart, {}, priorEnd, {});
    }
}

void Event::needsDisplay()
{
    if (m_suppressNeedsDisplay.isRaised() || s_suppressAllEventsNeedsDisplay.isRaised())
        return;
    NotificationQueue::defaultQueue().enqueue(
        Notification(EventNeedsDisplayNotification, static_cast<const ManagedObject *>(this)),
        NotificationQueue::CoalesceOnSender);
}

// Ordering ----------------------------------------------------------------------

int Event::compareByTitle(const Event &other) const
{
    const int order = title().compare(other.title(), Qt::CaseInsensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int Event::compareByStartDateAndTime(const Event &other) const
{
    return ordering(startDateAndTime() <=> other.startDateAndTime());
}

int Event::compareByStartDate(const Event &other) const
{
    return ordering(startDate().compareIgnoringTime(other.startDate()));
}

int Event::compareByStartTime(const Event &other) const
{
    return ordering(startTime().compareIgnoringDate(other.startTime()));
}

int Event::compareAllDayDisplayIndex(const Event &other) const
{
    const auto placed = [](int index) { return index == -1 ? std::numeric_limits<qint32>::max() : index; };
    const int order = ordering(placed(allDayDisplayIndex()), placed(other.allDayDisplayIndex()));
    return order != 0 ? order : compareByTitle(other);
}

// Life cycle ---------------------------------------------------------------------

void Event::awakeFromInsert()
{
    OVManagedObject::awakeFromInsert();
    m_eventInInsert = true;
}

void Event::minimalSetupAfterInsert()
{
    if (auto *context = dynamic_cast<OVManagedObjectContext *>(managedObjectContext()))
        setCalendar(context->rootCalendar());
    m_eventInInsert = false;
}

void Event::setupAfterInsert()
{
    minimalSetupAfterInsert();
    const QScopedValueRollback inInsert(m_eventInInsert, true);
    const CalendarDate now = Clock::now();
    const auto noOwnUndo = suppressingCustomUndoReg();
    const qint64 newEventType = UserSettings::standard().integerForKey(OVNewEventType);
    const bool optionHeld = KeyboardState::currentKeyModifiers() & OptionKeyModifier;
    if (newEventType == (optionHeld ? 0 : 1)) {
        setStartDateAndTime(now.beginningOfDay());
        setEndDateAndTime(now.endOfDay());
        setAllDay(true);
    } else {
        setStartDateAndTime(now);
        setEndDateAndTime(dateByAddingSeconds(now, 3600));
        setAllDay(false);
    }
    m_setupAfterInsertDone = true;
}

void Event::awakeFromFetch()
{
    OVManagedObject::awakeFromFetch();
    fixDateBoundaries504();
}

bool Event::fixDateBoundaries504()
{
    if (m_inFixDateBoundaries504)
        return false;
    const QScopedValueRollback inFix(m_inFixDateBoundaries504, true);
    const bool startFixed = fixLegacyBoundary(true);
    const bool endFixed = fixLegacyBoundary(false);
    return startFixed || endFixed;
}

// Old documents kept whole days as instants, often a few hours off the day
// boundary; the nearer boundary is the day meant, and a stored date of the
// event moves by the same amount.
bool Event::fixLegacyBoundary(bool start)
{
    if ((start ? allDayStartDateInt() : allDayEndDateInt()).isValid())
        return false;
    const Attributes &attributes = keys();
    const CalendarDate legacy =
        legacyDate(primitiveValueForKey(start ? attributes.allDayStartDate : attributes.allDayEndDate));
    if (legacy.isNull())
        return true;
    const CalendarDate target = start ? legacy.legacyStartDay() : legacy.legacyEndDay();
    const AttributeKey &runtimeKey = start ? attributes.startDateAndTime : attributes.endDateAndTime;
    const CalendarDate stored = legacyDate(primitiveValueForKey(runtimeKey));
    if (target != legacy && !stored.isNull()) {
        setValue(start ? attributes.startDateAndTimeString : attributes.endDateAndTimeString,
                 dateByAddingSeconds(stored, secondsBetween(legacy, target)).descriptionNoTimeZone());
        willChangeValueForKey(runtimeKey.name());
        setPrimitiveValueForKey(QVariant(), runtimeKey);
        updateRuntimeDate(start);
        didChangeValueForKey(runtimeKey.name());
    }
    setValue(start ? attributes.allDayStartDateInt : attributes.allDayEndDateInt, std::optional<int>(target.dateOnlyInt()));
    return true;
}

// Title ----------------------------------------------------------------------------

AttributedString Event::titleAttributedString() const
{
    if (!m_titleAttributedString) {
        const QVariant &data = primitiveValueForKey(keys().titleAttributedString.stored());
        if (!data.isValid())
            return {};
        const std::optional<QVariant> title = Archive::decode(data.toByteArray());
        if (title && title->metaType() == QMetaType::fromType<AttributedString>()) {
            m_titleAttributedString = title->value<AttributedString>();
        } else {
            qCWarning(modelLog, "Event::titleAttributedString: the stored title does not read back; it shows empty");
            m_titleAttributedString = AttributedString(QStringLiteral(""));
        }
    }
    return *m_titleAttributedString;
}

void Event::setTitleAttributedString(const AttributedString &given)
{
    const Attributes &attributes = keys();
    const QScopedValueRollback inSetter(m_inSetTitleAttributedString, true);
    {
        const UndoableChange step(*this, attributes.titleAttributedString.restoring(*this, titleAttributedString()),
                                  attributes.titleAttributedString.undoActionName());
        const AttributedString title = given.string().isNull() ? AttributedString(QStringLiteral("")) : given;
        if (!m_inSetTitle)
            willChangeValueForKey(attributes.title.name());
        willChangeValueForKey(attributes.titleAttributedString.name());
        m_titleAttributedString = title;
        didChangeValueForKey(attributes.titleAttributedString.name());
        if (!m_inSetTitle)
            didChangeValueForKey(attributes.title.name());
        const std::optional<QByteArray> data = Archive::encode(QVariant::fromValue(title));
        if (!data)
            qCWarning(modelLog, "Event::setTitleAttributedString: the title has no archived form; it is not stored");
        setValue(attributes.titleAttributedString.stored(), data.value_or(QByteArray()));
        setSearchableTitle(title.string());
    }
    // The per-day lists are sorted by title.
    postEventDateChanged();
}

void Event::setTitleOfNewEvent(const Event &other)
{
    const Attributes &attributes = keys();
    m_titleAttributedString = other.titleAttributedString();
    setPrimitiveValueForKey(other.primitiveValueForKey(attributes.titleAttributedString.stored()),
                            attributes.titleAttributedString.stored());
    setPrimitiveValueForKey(other.primitiveValueForKey(attributes.searchableTitle), attributes.searchableTitle);
}

QByteArray Event::titleAttributedStringData() const
{
    return value(keys().titleAttributedString.stored());
}

void Event::setTitleAttributedStringData(const QByteArray &data)
{
    // The cached title follows through didChangeValueForKey.
    setValue(keys().titleAttributedString.stored(), data);
}

QString Event::title() const
{
    if (!m_titleAttributedString && !primitiveValueForKey(keys().titleAttributedString.stored()).isValid())
        return {};
    return titleAttributedString().string();
}

void Event::setTitle(const QString &text)
{
    const QScopedValueRollback inSetter(m_inSetTitle, true);
    willChangeValueForKey(keys().title.name());
    EventTitleLook look;
    const std::optional<QVariant> appearance = Archive::decode(calendarDefaultAppearanceData());
    if (appearance && appearance->typeId() == QMetaType::QVariantMap)
        look = EventTitleLook::fromTextFontDictionary(appearance->toMap().value(QStringLiteral("textFont")).toMap());
    ParagraphStyle style = ParagraphStyle::defaultParagraphStyle();
    if (look.alignment)
        style.alignment = *look.alignment;
    AttributedString::Attributes attributes;
    attributes.insert(FontAttributeName, look.font.value_or(userFontOfSize(FactoryTitlePointSize)));
    attributes.insert(ForegroundColorAttributeName, look.color.value_or(QColor(Qt::black)));
    attributes.insert(ParagraphStyleAttributeName, QVariant::fromValue(style));
    setTitleAttributedString(AttributedString(text.isNull() ? QStringLiteral("") : text, attributes));
    didChangeValueForKey(keys().title.name());
}

QString Event::searchableTitle() const
{
    return value(keys().searchableTitle);
}

void Event::setSearchableTitle(const QString &title)
{
    setValue(keys().searchableTitle, title);
}

void Event::setupNewEventName()
{
    const QString baseName = localizedString(QStringLiteral("NewEventName"), OVStringsTable);
    QString candidate = baseName;
    ManagedObjectContext *context = managedObjectContext();
    if (context) {
        FetchRequest request;
        request.entityName = QStringLiteral("Event");
        request.fetchLimit = 1;
        // Plain, case-blind equality: a title is never a pattern.
        for (int counter = 2;; ++counter) {
            request.predicate = [&candidate](const ManagedObject &object) {
                return object.value(keys().searchableTitle).compare(candidate, Qt::CaseInsensitive) == 0;
            };
            if (context->executeFetchRequest(request).isEmpty())
                break;
            candidate = QStringLiteral("%1 %2").arg(baseName).arg(counter);
        }
    }
    const auto noOwnUndo = suppressingCustomUndoReg();
    setTitleAttributedString(AttributedString(candidate));
}

std::optional<QFont> Event::font() const
{
    return EventTitleLook::ofTitle(titleAttributedString()).font;
}

std::optional<QColor> Event::color() const
{
    return EventTitleLook::ofTitle(titleAttributedString()).color;
}

TextAlignment Event::textAlignment() const
{
    return paragraphStyleAtStart(titleAttributedString()).alignment;
}

void Event::changeFontTo(const QFont &font)
{
    setTitleAttributedString(titleWithAttribute(titleAttributedString(), font, FontAttributeName));
}

void Event::changeColor(const QColor &color)
{
    setTitleAttributedString(titleWithAttribute(titleAttributedString(), color, ForegroundColorAttributeName));
}

void Event::changeTextAlignmentTo(TextAlignment alignment)
{
    const AttributedString title = titleAttributedString();
    ParagraphStyle style = paragraphStyleAtStart(title);
    style.alignment = alignment;
    setTitleAttributedString(titleWithAttribute(title, QVariant::fromValue(style), ParagraphStyleAttributeName));
}

// Picture box and frame -----------------------------------------------------------

ManagedObject *Event::image() const
{
    const DisplayStyle *style = displayStyle();
    return style ? style->calendarImage() : nullptr;
}

bool Event::isFramed() const
{
    const DisplayStyle *style = displayStyle();
    return style && (style->frameThickness() != 0 || style->fillMode() != 0);
}

void Event::displayStyleEventListNeedsRefresh()
{
    willChangeValueForKey(keys().title.name());
    didChangeValueForKey(keys().title.name());
}

// Dictionary forms ------------------------------------------------------------------

const QStringList &Event::copyKeys()
{
    static const QStringList keys = Event::keys().copyKeys();
    return keys;
}

const QStringList &Event::appearanceCopyKeys()
{
    static const QStringList keys = Event::keys().appearanceKeys();
    return keys;
}

namespace {

QVariantMap valuesForKeys(const ManagedObject &object, const QStringList &keys)
{
    QVariantMap values;
    for (const QString &key : keys)
        values.insert(key, object.valueForKey(key));
    return values;
}

bool namesEventEntity(const QVariantMap &dictionary, const ManagedObjectContext *context)
{
    const auto entityName = dictionary.constFind(QStringLiteral("entityName"));
    if (entityName == dictionary.constEnd())
        return true;
    const EntityDescription *event = context ? context->model().entity(QStringLiteral("Event")) : nullptr;
    const EntityDescription *named = context && entityName->typeId() == QMetaType::QString
        ? context->model().entity(entityName->toString())
        : nullptr;
    return event && named && named->isKindOfEntity(event);
}

} // namespace

QVariantMap Event::dictionaryRepresentation() const
{
    return {{QStringLiteral("internal"), valuesForKeys(*this, copyKeys())},
            {QStringLiteral("relationships"), dictionaryRepOfRelationships()}};
}

bool Event::setFromDictionaryRepresentation(const QVariantMap &dictionary)
{
    return readDictionary(dictionary, AttributeUse::Copied);
}

bool Event::readDictionary(const QVariantMap &dictionary, AttributeUse use)
{
    const QVariant internal = dictionary.value(QStringLiteral("internal"));
    const QVariant relationships = dictionary.value(QStringLiteral("relationships"));
    const auto isMapOrAbsent = [](const QVariant &value) {
        return !value.isValid() || value.typeId() == QMetaType::QVariantMap;
    };
    if (!namesEventEntity(dictionary, managedObjectContext()) || !isMapOrAbsent(internal) || !isMapOrAbsent(relationships)) {
        qCWarning(modelLog, "Event::setFromDictionaryRepresentation: not an event's dictionary; ignored");
        return false;
    }
    const UndoManager::Grouping oneStep(managedObjectContext() ? managedObjectContext()->undoManager() : nullptr);
    const QScopedValueRollback inSetFromDict(m_eventInSetFromDict, true);
    const QVariantMap values = internal.toMap();
    takeDictionaryValues(values, use);
    // The plain title must stay the title's text, whatever the dictionary says.
    const Attributes &attributes = keys();
    if (values.contains(attributes.titleAttributedString.stored().name()) || values.contains(attributes.searchableTitle.name()))
        setSearchableTitle(title());
    setRelationshipsFromDictionaryRep(relationships.toMap());
    return true;
}

Event *Event::insertFromDictionaryRepresentation(const QVariantMap &dictionary, OVManagedObjectContext *context)
{
    static const QStringList insertable{QStringLiteral("CalendarEvent"), QStringLiteral("DetachedEvent")};
    const QVariant entityName = dictionary.value(QStringLiteral("entityName"));
    if (!context || entityName.typeId() != QMetaType::QString || !insertable.contains(entityName.toString())) {
        qCWarning(modelLog, "Event::insertFromDictionaryRepresentation: refused a dictionary naming \"%s\"",
                 qPrintable(entityName.toString()));
        return nullptr;
    }
    auto *event = context->insertNewObject<Event>(entityName.toString());
    if (!event)
        return nullptr;
    event->minimalSetupAfterInsert();
    event->setFromDictionaryRepresentation(dictionary);
    return event;
}

QVariantMap Event::defaultAppearanceDictionary() const
{
    return {{QStringLiteral("internal"), valuesForKeys(*this, appearanceCopyKeys())},
            {QStringLiteral("textFont"), EventTitleLook::ofTitle(titleAttributedString()).textFontDictionary()}};
}

bool Event::setAppearanceFromDictionaryRepresentation(const QVariantMap &appearance)
{
    const auto noOwnNames = suppressingCustomUndoActionNames();
    const bool read = readDictionary(appearance, AttributeUse::Appearance);
    if (read) {
        const QVariant textFont = appearance.value(QStringLiteral("textFont"));
        if (textFont.typeId() == QMetaType::QVariantMap) {
            const QScopedValueRollback inSetFromDict(m_eventInSetFromDict, true);
            applyTitleLook(EventTitleLook::fromTextFontDictionary(textFont.toMap()));
        }
    }
    return read;
}

void Event::applyTitleLook(const EventTitleLook &look)
{
    if (look.isEmpty())
        return;
    AttributedString title = titleAttributedString();
    if (look.font)
        title.setAttribute(*look.font, FontAttributeName);
    if (look.color)
        title.setAttribute(*look.color, ForegroundColorAttributeName);
    ParagraphStyle style = paragraphStyleAtStart(title);
    style.alignment = look.alignment.value_or(ParagraphStyle::defaultParagraphStyle().alignment);
    title.setAttribute(QVariant::fromValue(style), ParagraphStyleAttributeName);
    setTitleAttributedString(title);
}

void Event::setFactoryAppearance()
{
    const auto noOwnNames = suppressingCustomUndoActionNames();
    const QScopedValueRollback inSetFromDict(m_eventInSetFromDict, true);
    AttributedString title = titleAttributedString();
    title.setAttribute(userFontOfSize(FactoryTitlePointSize), FontAttributeName);
    title.setAttribute(QColor(Qt::black), ForegroundColorAttributeName);
    setTitleAttributedString(title);
}

QByteArray Event::calendarDefaultAppearanceData() const
{
    const Calendar *calendar = this->calendar();
    if (!calendar)
        return {};
    return allDay() ? calendar->defaultAllDayEventAppearanceData() : calendar->defaultTimedEventAppearanceData();
}

namespace {

std::optional<QVariantMap> appearanceFromData(const QByteArray &data)
{
    if (data.isEmpty())
        return std::nullopt;
    const std::optional<QVariant> appearance = Archive::decode(data);
    if (!appearance || appearance->typeId() != QMetaType::QVariantMap) {
        qCWarning(modelLog, "Event: the default event appearance does not read back; ignored");
        return std::nullopt;
    }
    return appearance->toMap();
}

} // namespace

void Event::restoreToDefaultAppearance()
{
    const QByteArray data = calendarDefaultAppearanceData();
    if (data.isEmpty()) {
        setFactoryAppearance();
        return;
    }
    if (const std::optional<QVariantMap> appearance = appearanceFromData(data))
        setAppearanceFromDictionaryRepresentation(*appearance);
}

void Event::setupAppearanceAfterInsert()
{
    setFactoryAppearance();
    if (!m_setupAfterInsertDone)
        qCWarning(modelLog, "Event::setupAppearanceAfterInsert was called before Event::setupAfterInsert.  Event may not look as expected.");
    if (const std::optional<QVariantMap> appearance = appearanceFromData(calendarDefaultAppearanceData()))
        setAppearanceFromDictionaryRepresentation(*appearance);
}
