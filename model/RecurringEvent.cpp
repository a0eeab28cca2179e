#include "model/RecurringEvent.h"

#include "model/CalendarEvent.h"
#include "model/DisplayStyle.h"
#include "model/EventDisplayLocation.h"
#include "model/Recurrence.h"
#include "model/SeriesChangeQuestion.h"
#include "model/UndoableChange.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/values/SharedDateTexts.h"

#include <QSet>

namespace {

const RelationshipKey ParentEventKey(QStringLiteral("parentEvent"));

// The master's value, or `none` without a master.
template<class Result>
Result fromParent(const CalendarEvent *parent, Result (Event::*getter)() const, Result none = Result())
{
    return parent ? (parent->*getter)() : none;
}

template<class Value, class Given>
void toParent(CalendarEvent *parent, void (Event::*setter)(Value), const Given &value)
{
    if (parent)
        (parent->*setter)(value);
}

} // namespace

CalendarEvent *RecurringEvent::parentEvent() const
{
    return dynamic_cast<CalendarEvent *>(objectForKey(ParentEventKey));
}

void RecurringEvent::setParentEvent(CalendarEvent *event)
{
    setObjectForKey(event, ParentEventKey);
}

void RecurringEvent::takeDayOfSeries(int dayNumber, const OccurrenceShape &shape)
{
    m_dayNumber = dayNumber;
    const OccurrenceShape::Dates dates = shape.datesOn(dayNumber);
    takeWorkedOutDates(dates.start, dates.end);
}

std::optional<int> RecurringEvent::dayNumberInSeries() const
{
    if (!m_dayNumber) {
        // Filling a cache from what the file said is no change anyone sees.
        const QVariant *start = heldValue(keys().startDateAndTimeString);
        const CalendarDate day = start ? CalendarDate::dateWithNoTimeZoneString(start->toString()) : CalendarDate();
        if (!day.isNull())
            m_dayNumber = day.dayNumber();
    }
    return m_dayNumber;
}

QVariant RecurringEvent::workedOutValue(const AttributeDescription &attribute) const
{
    const CalendarEvent *master = parentEvent();
    const std::optional<int> day = master ? dayNumberInSeries() : std::nullopt;
    if (!day)
        return Event::workedOutValue(attribute);
    const Attributes &attributes = keys();
    const auto is = [&](const AttributeKey &key) { return entity()->attribute(key) == &attribute; };
    if (is(attributes.allDay))
        return master->allDay();
    const OccurrenceShape::Dates dates = master->occurrenceShape().datesOn(*day);
    if (is(attributes.startDateAndTimeString))
        return SharedDateTexts::of(dates.start);
    if (is(attributes.endDateAndTimeString))
        return SharedDateTexts::of(dates.end);
    if (is(attributes.allDayStartDateInt))
        return dates.start.dateOnlyInt();
    if (is(attributes.allDayEndDateInt))
        return dates.end.dateOnlyInt();
    return Event::workedOutValue(attribute);
}

std::optional<CalendarDate> RecurringEvent::workedOutDate(EventDates::Boundary boundary) const
{
    const bool start = boundary == EventDates::Boundary::Start;
    if (heldValue(start ? keys().startDateAndTimeString : keys().endDateAndTimeString))
        return std::nullopt;
    const CalendarEvent *master = parentEvent();
    const std::optional<int> day = master ? dayNumberInSeries() : std::nullopt;
    if (!day)
        return std::nullopt;
    const OccurrenceShape::Dates dates = master->occurrenceShape().datesOn(*day);
    return start ? dates.start : dates.end;
}

bool RecurringEvent::fixDateBoundaries504()
{
    // Asked as each of a document's many occurrences is read: its worked-out
    // day numbers would each be made from the master only to be found valid.
    if (parentEvent() && dayNumberInSeries())
        return false;
    return Event::fixDateBoundaries504();
}

void RecurringEvent::willChangeValueForKey(const QString &key)
{
    if (key == ParentEventKey.name() && parentEvent())
        holdWorkedOutValues();
    Event::willChangeValueForKey(key);
}

bool RecurringEvent::allDay() const { return fromParent(parentEvent(), &Event::allDay, false); }
void RecurringEvent::setAllDay(bool allDay) { toParent(parentEvent(), &Event::setAllDay, allDay); }

ManagedObject *RecurringEvent::image() const { return fromParent<ManagedObject *>(parentEvent(), &Event::image, nullptr); }
void RecurringEvent::setImage(ManagedObject *image) { toParent(parentEvent(), &Event::setImage, image); }
DisplayStyle *RecurringEvent::displayStyle() const { return fromParent<DisplayStyle *>(parentEvent(), &Event::displayStyle, nullptr); }
void RecurringEvent::setDisplayStyle(DisplayStyle *style) { toParent(parentEvent(), &Event::setDisplayStyle, style); }
float RecurringEvent::imageLocX() const { return fromParent(parentEvent(), &Event::imageLocX); }
void RecurringEvent::setImageLocX(float x) { toParent(parentEvent(), &Event::setImageLocX, x); }
float RecurringEvent::imageLocY() const { return fromParent(parentEvent(), &Event::imageLocY); }
void RecurringEvent::setImageLocY(float y) { toParent(parentEvent(), &Event::setImageLocY, y); }
float RecurringEvent::imageWidth() const { return fromParent(parentEvent(), &Event::imageWidth); }
void RecurringEvent::setImageWidth(float width) { toParent(parentEvent(), &Event::setImageWidth, width); }
float RecurringEvent::imageHeight() const { return fromParent(parentEvent(), &Event::imageHeight); }
void RecurringEvent::setImageHeight(float height) { toParent(parentEvent(), &Event::setImageHeight, height); }
bool RecurringEvent::shadowEnabled() const { return fromParent(parentEvent(), &Event::shadowEnabled, false); }
void RecurringEvent::setShadowEnabled(bool enabled) { toParent(parentEvent(), &Event::setShadowEnabled, enabled); }
QColor RecurringEvent::shadowColor() const { return fromParent(parentEvent(), &Event::shadowColor); }
void RecurringEvent::setShadowColor(const QColor &color) { toParent(parentEvent(), &Event::setShadowColor, color); }
QByteArray RecurringEvent::shadowColorData() const { return fromParent(parentEvent(), &Event::shadowColorData); }
void RecurringEvent::setShadowColorData(const QByteArray &data) { toParent(parentEvent(), &Event::setShadowColorData, data); }
float RecurringEvent::shadowBlur() const { return fromParent(parentEvent(), &Event::shadowBlur); }
void RecurringEvent::setShadowBlur(float blur) { toParent(parentEvent(), &Event::setShadowBlur, blur); }
float RecurringEvent::shadowXOffset() const { return fromParent(parentEvent(), &Event::shadowXOffset); }
void RecurringEvent::setShadowXOffset(float offset) { toParent(parentEvent(), &Event::setShadowXOffset, offset); }
float RecurringEvent::shadowYOffset() const { return fromParent(parentEvent(), &Event::shadowYOffset); }
void RecurringEvent::setShadowYOffset(float offset) { toParent(parentEvent(), &Event::setShadowYOffset, offset); }

Recurrence *RecurringEvent::recurrence() const
{
    const CalendarEvent *parent = parentEvent();
    return parent ? parent->recurrence() : nullptr;
}

void RecurringEvent::setRecurrence(Recurrence *recurrence)
{
    if (CalendarEvent *parent = parentEvent())
        parent->setRecurrence(recurrence);
}

namespace {

const QString MasterDisplayStyleKey = QStringLiteral("displayStyle");

} // namespace

bool RecurringEvent::isSeriesLookKey(const QString &key)
{
    static const QSet<QString> masterKeys = [] {
        const Event::Attributes &keys = Event::keys();
        return QSet<QString>{keys.imageLocX.name(),     keys.imageLocY.name(),     keys.imageWidth.name(),
                             keys.imageHeight.name(),   keys.shadowEnabled.name(), keys.shadowBlur.name(),
                             keys.shadowXOffset.name(), keys.shadowYOffset.name(), keys.shadowColor.name(),
                             keys.shadowColor.stored().name(), MasterDisplayStyleKey};
    }();
    return masterKeys.contains(key);
}

QVariant RecurringEvent::valueForKey(const QString &key) const
{
    if (!isSeriesLookKey(key))
        return Event::valueForKey(key);
    const CalendarEvent *master = parentEvent();
    if (!master)
        return {};
    // The occurrence's entity has no such relationship, so a key path would
    // stop here unless the style is answered as the next link.
    if (key == MasterDisplayStyleKey)
        return KeyPathLink(master->displayStyle()).toValue();
    return master->valueForKey(key);
}

// Only the observers are told: the occurrence's stored copy is not what
// changed, and the series is redrawn through its master.
void RecurringEvent::seriesLookWillChange(const QString &key)
{
    ManagedObject::willChangeValueForKey(key);
}

void RecurringEvent::seriesLookDidChange(const QString &key)
{
    ManagedObject::didChangeValueForKey(key);
}

bool RecurringEvent::hasKey(const QString &key) const
{
    return key == MasterDisplayStyleKey || Event::hasKey(key);
}

QVariant RecurringEvent::recurrenceValues() const
{
    const Recurrence *rule = recurrence();
    return rule ? QVariant(rule->valueDict()) : QVariant();
}

EventDisplayLocation *RecurringEvent::displayLocation() const
{
    CalendarEvent *parent = parentEvent();
    return parent ? parent->recurringEventDisplayLocationForDate(startDate(), CalendarEvent::LocationLookup::Find)
                  : nullptr;
}

int RecurringEvent::allDayDisplayIndex() const
{
    const EventDisplayLocation *location = displayLocation();
    return location ? location->allDayDisplayIndex() : -1;
}

void RecurringEvent::setAllDayDisplayIndex(int index)
{
    CalendarEvent *parent = parentEvent();
    if (!parent)
        return;
    // The location is the master's: the store records its change, which the
    // step takes along with the location's making.
    UndoableChange::trackedAsOneStep(*parent, keys().allDayDisplayIndex.undoActionName(), [&] {
        EventDisplayLocation *location =
            parent->recurringEventDisplayLocationForDate(startDate(), CalendarEvent::LocationLookup::FindOrCreate);
        if (!location)
            return;
        willChangeValueForKey(keys().allDayDisplayIndex.name());
        location->setAllDayDisplayIndex(index);
        didChangeValueForKey(keys().allDayDisplayIndex.name());
    });
}

// Series edits ------------------------------------------------------------------------

void RecurringEvent::setRecurrenceValues(const QVariant &values)
{
    if (values.typeId() == QMetaType::QVariantMap)
        SeriesChangeQuestion::changeOccurrenceRule(*this, values.toMap());
}

void RecurringEvent::setStartTime(const CalendarDate &time)
{
    SeriesChangeQuestion::changeOccurrence(*this, SeriesField::StartTime, QVariant::fromValue(time), m_seriesSetterGuards);
}

void RecurringEvent::setStartDate(const CalendarDate &date)
{
    SeriesChangeQuestion::changeOccurrence(*this, SeriesField::StartDate, QVariant::fromValue(date), m_seriesSetterGuards);
}

void RecurringEvent::setStartDateAndTime(const CalendarDate &date)
{
    SeriesChangeQuestion::changeOccurrence(*this, SeriesField::StartDateAndTime, QVariant::fromValue(date),
                                           m_seriesSetterGuards);
}

void RecurringEvent::setEndTime(const CalendarDate &time)
{
    SeriesChangeQuestion::changeOccurrence(*this, SeriesField::EndTime, QVariant::fromValue(time), m_seriesSetterGuards);
}

void RecurringEvent::setEndDate(const CalendarDate &date)
{
    SeriesChangeQuestion::changeOccurrence(*this, SeriesField::EndDate, QVariant::fromValue(date), m_seriesSetterGuards);
}

void RecurringEvent::setEndDateAndTime(const CalendarDate &date)
{
    SeriesChangeQuestion::changeOccurrence(*this, SeriesField::EndDateAndTime, QVariant::fromValue(date),
                                           m_seriesSetterGuards);
}

void RecurringEvent::setTitle(const QString &title)
{
    SeriesChangeQuestion::changeOccurrence(*this, SeriesField::Title, title, m_seriesSetterGuards);
}

void RecurringEvent::setTitleAttributedString(const AttributedString &title)
{
    SeriesChangeQuestion::changeOccurrence(*this, SeriesField::TitleAttributedString, QVariant::fromValue(title),
                                           m_seriesSetterGuards);
}

void RecurringEvent::syncStartTimeFromParent(const CalendarDate &time)
{
    const auto noQuestion = suppressingUserVerifyBeforeChanges();
    setStartTime(time);
}

void RecurringEvent::syncDurationFromParent(double seconds)
{
    const auto noQuestion = suppressingUserVerifyBeforeChanges();
    const CalendarDate start = startDateAndTime();
    const qint64 whole = qint64(seconds);
    setEndDateAndTime(start.dateByAddingComponents(0, 0, int(whole / CalendarDate::SecondsPerDay), 0, 0,
                                                   int(whole % CalendarDate::SecondsPerDay)));
}

void RecurringEvent::syncTitleFromParent(const AttributedString &title)
{
    const auto noQuestion = suppressingUserVerifyBeforeChanges();
    setTitleAttributedString(title);
}

void deleteEventOfTheUser(ManagedObject *event)
{
    auto *occurrence = dynamic_cast<RecurringEvent *>(event);
    if (CalendarEvent *master = occurrence ? occurrence->parentEvent() : nullptr) {
        master->makeExceptonDateFromEvent(occurrence);
        // Its catalogue must not keep the occurrence, which is freed by the end of the turn.
        master->catalogEvents();
    } else if (ManagedObjectContext *context = event ? event->managedObjectContext() : nullptr)
        context->deleteObject(event);
}
