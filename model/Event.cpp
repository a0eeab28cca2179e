#include "model/Event.h"

#include "model/Calendar.h"
#include "model/DisplayStyle.h"
#include "model/EventTitleLook.h"
#include "model/LegacyDates.h"
#include "model/ModelConstants.h"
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

#include <cmath>

namespace {

const QString StartStringKey = QStringLiteral("startDateAndTimeString");
const QString EndStringKey = QStringLiteral("endDateAndTimeString");
const QString StartKey = QStringLiteral("startDateAndTime");
const QString EndKey = QStringLiteral("endDateAndTime");
const QString TitleDataKey = QStringLiteral("titleAttributedStringData");
const QString ShadowColorDataKey = QStringLiteral("shadowColorData");
const QString CalendarKey = QStringLiteral("calendar");

// What the per-day lists and series generation read and write of every event.
const AttributeKey AllDayAttribute(QStringLiteral("allDay"));
const AttributeKey StartDateIntAttribute(QStringLiteral("allDayStartDateInt"));
const AttributeKey EndDateIntAttribute(QStringLiteral("allDayEndDateInt"));
const AttributeKey StartStringAttribute(StartStringKey);
const AttributeKey EndStringAttribute(EndStringKey);
const AttributeKey SearchableTitleAttribute(QStringLiteral("searchableTitle"));
const AttributeKey TitleDataAttribute(TitleDataKey);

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

qint32 Event::s_suppressAllEventsNeedsDisplay = 0;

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
    // A setter called from inside another one that has registered (registration
    // is then off) must neither register nor rename the step.
    const ManagedObjectContext *context = managedObjectContext();
    const UndoManager *manager = context ? context->undoManager() : nullptr;
    return !m_eventInSetFromDict && m_userVerifyBeforeChanges && manager && manager->isUndoRegistrationEnabled();
}

UndoManager::Action Event::undoCall(std::function<void(Event &)> call)
{
    // Undo steps may outlive the event.
    const std::weak_ptr<ManagedObject> weakSelf = weak_from_this();
    return [weakSelf, call = std::move(call)] {
        if (const auto self = weakSelf.lock())
            call(static_cast<Event &>(*self));
    };
}

bool Event::beginEventUndo(UndoManager::Action undo, const char *actionNameKey)
{
    return beginUndoableChange(std::move(undo), actionNameKey, registersOwnUndo());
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
        primitiveValueForKey(start ? StartStringAttribute : EndStringAttribute).toString());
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
    const QString runtimeKey = start ? StartKey : EndKey;
    const CalendarDate legacy = legacyDate(primitiveValueForKey(runtimeKey));
    if (legacy.isNull())
        return;
    setPrimitiveValueForKey(QVariant(), runtimeKey);
    setValueForKey(legacy.descriptionNoTimeZone(), start ? StartStringKey : EndStringKey);
    updateRuntimeDate(start);
}

void Event::setStartDateAndTime(const CalendarDate &given)
{
    const CalendarDate priorStartDay = startDate();
    const CalendarDate priorEnd = endDate();
    bool registered = false;
    if (!m_inSetStartTime && !m_inSetStartDate) {
        const CalendarDate old = startDateAndTime();
        registered = beginEventUndo(undoCall([old](Event &self) { self.setStartDateAndTime(old); }), "EventStartDateAndTimeActionName");
    }
    const bool creating = isBeingCreated();
    const qint64 keptDuration = creating ? 0 : qint64(duration());

    QVariant proposal = QVariant::fromValue(given);
    validateValueForKey(proposal, StartKey);
    const CalendarDate date = proposal.value<CalendarDate>();

    if (!m_inSetStartTime)
        willChangeValueForKey(QStringLiteral("startTime"));
    if (!m_inSetStartDate)
        willChangeValueForKey(QStringLiteral("startDate"));
    willChangeValueForKey(StartKey);
    setValueForKey(date.isNull() ? QVariant() : QVariant(date.descriptionNoTimeZone()), StartStringKey);
    updateRuntimeDate(true);
    didChangeValueForKey(StartKey);
    setAllDayStartDateString(m_runtimeStartDateAndTime.beginningOfDay().descriptionDateOnly());
    if (!m_inSetStartTime)
        didChangeValueForKey(QStringLiteral("startTime"));
    if (!m_inSetStartDate)
        didChangeValueForKey(QStringLiteral("startDate"));

    if (!creating) {
        suppressUserVerifyBeforeChanges();
        setEndDateAndTime(dateByAddingSeconds(date, keptDuration));
        unsuppressUserVerifyBeforeChanges();
    }
    postEventDateChanged(priorStartDay, date.beginningOfDay(), priorEnd, endDate());
    endUndoableChange(registered);
}

void Event::setEndDateAndTime(const CalendarDate &given)
{
    const CalendarDate priorEnd = endDate();
    bool registered = false;
    if (!m_inSetEndTime && !m_inSetEndDate) {
        const CalendarDate old = endDateAndTime();
        registered = beginEventUndo(undoCall([old](Event &self) { self.setEndDateAndTime(old); }), "EventEndDateAndTimeActionName");
    }
    QVariant proposal = QVariant::fromValue(given);
    validateValueForKey(proposal, EndKey);
    const CalendarDate date = proposal.value<CalendarDate>();

    if (!m_inSetEndTime)
        willChangeValueForKey(QStringLiteral("endTime"));
    if (!m_inSetEndDate)
        willChangeValueForKey(QStringLiteral("endDate"));
    willChangeValueForKey(EndKey);
    setValueForKey(date.isNull() ? QVariant() : QVariant(date.descriptionNoTimeZone()), EndStringKey);
    updateRuntimeDate(false);
    didChangeValueForKey(EndKey);
    setAllDayEndDateString(m_runtimeEndDateAndTime.endOfDay().descriptionDateOnly());
    // An end moved along with a new start day or time is told with the start.
    if (!m_inSetStartTime && !m_inSetStartDate)
        postEventDateChanged(startDate(), startDate(), priorEnd, date.endOfDay());
    if (!m_inSetEndTime)
        didChangeValueForKey(QStringLiteral("endTime"));
    if (!m_inSetEndDate)
        didChangeValueForKey(QStringLiteral("endDate"));
    endUndoableChange(registered);
}

void Event::replaceDateOrTime(bool &flag, void (Event::*setter)(const CalendarDate &), const CalendarDate &old,
                              const char *actionNameKey, const std::function<void()> &change)
{
    flag = true;
    const bool registered = beginEventUndo(undoCall([setter, old](Event &self) { (self.*setter)(old); }), actionNameKey);
    change();
    endUndoableChange(registered);
    flag = false;
}

void Event::setStartTime(const CalendarDate &time)
{
    replaceDateOrTime(m_inSetStartTime, &Event::setStartTime, startTime(), "EventStartTimeActionName", [&] {
        const CalendarDate day = startDate();
        willChangeValueForKey(QStringLiteral("startTime"));
        setStartDateAndTime(CalendarDate::fromDayNumber(day.dayNumber(), time.secondOfDay()));
        didChangeValueForKey(QStringLiteral("startTime"));
    });
}

void Event::setStartDate(const CalendarDate &date)
{
    replaceDateOrTime(m_inSetStartDate, &Event::setStartDate, startDate(), "EventStartDateActionName", [&] {
        const CalendarDate time = startTime();
        willChangeValueForKey(QStringLiteral("startDate"));
        setStartDateAndTime(CalendarDate::fromDayNumber(date.dayNumber(), time.secondOfDay()));
        didChangeValueForKey(QStringLiteral("startDate"));
    });
}

void Event::setEndTime(const CalendarDate &time)
{
    replaceDateOrTime(m_inSetEndTime, &Event::setEndTime, endTime(), "EventEndTimeActionName", [&] {
        const CalendarDate day = endDate();
        willChangeValueForKey(QStringLiteral("endTime"));
        setEndDateAndTime(CalendarDate::fromDayNumber(day.dayNumber(), time.secondOfDay()));
        didChangeValueForKey(QStringLiteral("endTime"));
    });
}

void Event::setEndDate(const CalendarDate &date)
{
    replaceDateOrTime(m_inSetEndDate, &Event::setEndDate, endDate(), "EventEndDateActionName", [&] {
        const CalendarDate time = endTime();
        willChangeValueForKey(QStringLiteral("endDate"));
        setEndDateAndTime(CalendarDate::fromDayNumber(date.dayNumber(), time.secondOfDay()));
        didChangeValueForKey(QStringLiteral("endDate"));
    });
}

void Event::setDatesOfNewEvent(const CalendarDate &start, const CalendarDate &given)
{
    const CalendarDate end = given < start ? start : given;
    const QString startString = start.descriptionNoTimeZone();
    const QString endString = end.descriptionNoTimeZone();
    setPrimitiveValueForKey(startString, StartStringAttribute);
    setPrimitiveValueForKey(endString, EndStringAttribute);
    setPrimitiveValueForKey(start.dateOnlyInt(), StartDateIntAttribute);
    setPrimitiveValueForKey(end.dateOnlyInt(), EndDateIntAttribute);
    // What the stored strings read back as: they keep minutes, not seconds.
    const auto toMinute = [](const CalendarDate &date) {
        return CalendarDate::fromDayNumber(date.dayNumber(), date.secondOfDay() - date.secondOfDay() % 60);
    };
    m_runtimeStartDateAndTime = toMinute(start);
    m_runtimeEndDateAndTime = toMinute(end);
}

bool Event::allDay() const
{
    return primitiveValueForKey(AllDayAttribute).toBool();
}

QVariant Event::allDayStartDateInt() const
{
    return primitiveValueForKey(StartDateIntAttribute);
}

QVariant Event::allDayEndDateInt() const
{
    return primitiveValueForKey(EndDateIntAttribute);
}

void Event::setAllDay(bool allDay)
{
    const bool old = this->allDay();
    const bool registered = beginEventUndo(undoCall([old](Event &self) { self.setAllDay(old); }), "EventAllDayActionName");
    setValueForKey(allDay, QStringLiteral("allDay"));
    // Observers read every date and the title again; the dates stay.
    for (const char *key : {"startDateAndTime", "startDate", "startTime", "endDateAndTime", "endDate", "endTime", "title"}) {
        willChangeValueForKey(QLatin1StringView(key));
        didChangeValueForKey(QLatin1StringView(key));
    }
    postEventDateChanged();
    endUndoableChange(registered);
}

void Event::setAllDayStartDateString(const QString &string)
{
    setValueForKey(string.isEmpty() ? QVariant() : QVariant(string.toInt()), QStringLiteral("allDayStartDateInt"));
}

void Event::setAllDayEndDateString(const QString &string)
{
    setValueForKey(string.isEmpty() ? QVariant() : QVariant(string.toInt()), QStringLiteral("allDayEndDateInt"));
}

int Event::startDateAndTimeGMTSecondsOffset() const
{
    return primitiveValueForKey(QStringLiteral("startDateAndTimeGMTSecondsOffset")).toInt();
}

int Event::endDateAndTimeGMTSecondsOffset() const
{
    return primitiveValueForKey(QStringLiteral("endDateAndTimeGMTSecondsOffset")).toInt();
}

void Event::setStartDateAndTimeGMTSecondsOffset(int offset)
{
    setValueForKey(offset, QStringLiteral("startDateAndTimeGMTSecondsOffset"));
}

void Event::setEndDateAndTimeGMTSecondsOffset(int offset)
{
    setValueForKey(offset, QStringLiteral("endDateAndTimeGMTSecondsOffset"));
}

int Event::allDayDisplayIndex() const
{
    const QVariant index = primitiveValueForKey(QStringLiteral("allDayDisplayIndex"));
    return index.isValid() ? index.toInt() : -1;
}

void Event::setAllDayDisplayIndex(int index)
{
    setValueForKey(index, QStringLiteral("allDayDisplayIndex"));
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
    if (key == StartKey || key == EndKey) {
        CalendarDate::makeCalendarDate(&value);
        if (key == EndKey && !isBeingCreated() && value.metaType() == QMetaType::fromType<CalendarDate>()) {
            const CalendarDate start = startDateAndTime();
            if (value.value<CalendarDate>() < start)
                value = QVariant::fromValue(dateByAddingSeconds(start, OneMinute));
        }
        return !value.isValid() || value.metaType() == QMetaType::fromType<CalendarDate>();
    }
    static const QStringList defaulted{QStringLiteral("imageLocX"),    QStringLiteral("imageLocY"),
                                       QStringLiteral("imageWidth"),   QStringLiteral("imageHeight"),
                                       QStringLiteral("shadowBlur"),   QStringLiteral("shadowXOffset"),
                                       QStringLiteral("shadowYOffset")};
    if (defaulted.contains(key))
        return validateWithDefault(value, key);
    return OVManagedObject::validateValueForKey(value, key);
}

// Other attributes ---------------------------------------------------------------

float Event::floatValue(const QString &key) const
{
    const QVariant value = primitiveValueForKey(key);
    return value.isValid() ? value.toFloat() : defaultAttributeValueForKey(key).toFloat();
}

QString Event::note() const
{
    return primitiveValueForKey(QStringLiteral("note")).toString();
}

void Event::setNote(const QString &note)
{
    setEventAttribute(&Event::setNote, QStringLiteral("note"), note.isNull() ? QVariant() : QVariant(note),
                      "EventEditNoteActionName");
}

float Event::height() const { return floatValue(QStringLiteral("height")); }
void Event::setHeight(float height) { setEventAttribute(&Event::setHeight, QStringLiteral("height"), height, "EventHeightActionName"); }
float Event::width() const { return floatValue(QStringLiteral("width")); }
void Event::setWidth(float width) { setEventAttribute(&Event::setWidth, QStringLiteral("width"), width, "EventWidthActionName"); }
float Event::imageLocX() const { return floatValue(QStringLiteral("imageLocX")); }
void Event::setImageLocX(float x) { setEventAttribute(&Event::setImageLocX, QStringLiteral("imageLocX"), x, "EventImageXLocationActionName"); }
float Event::imageLocY() const { return floatValue(QStringLiteral("imageLocY")); }
void Event::setImageLocY(float y) { setEventAttribute(&Event::setImageLocY, QStringLiteral("imageLocY"), y, "EventImageYLocationActionName"); }
float Event::imageWidth() const { return floatValue(QStringLiteral("imageWidth")); }
void Event::setImageWidth(float width) { setEventAttribute(&Event::setImageWidth, QStringLiteral("imageWidth"), width, "EventImageWidthActionName"); }
float Event::imageHeight() const { return floatValue(QStringLiteral("imageHeight")); }
void Event::setImageHeight(float height) { setEventAttribute(&Event::setImageHeight, QStringLiteral("imageHeight"), height, "EventImageHeightActionName"); }
bool Event::shadowEnabled() const { return primitiveValueForKey(QStringLiteral("shadowEnabled")).toBool(); }
void Event::setShadowEnabled(bool enabled) { setEventAttribute(&Event::setShadowEnabled, QStringLiteral("shadowEnabled"), enabled, "EventShowShadowActionName"); }
float Event::shadowBlur() const { return floatValue(QStringLiteral("shadowBlur")); }
void Event::setShadowBlur(float blur) { setEventAttribute(&Event::setShadowBlur, QStringLiteral("shadowBlur"), blur, "EventShadowBlurActionName"); }
float Event::shadowXOffset() const { return floatValue(QStringLiteral("shadowXOffset")); }
void Event::setShadowXOffset(float offset) { setEventAttribute(&Event::setShadowXOffset, QStringLiteral("shadowXOffset"), offset, "EventShadowXOffsetActionName"); }
float Event::shadowYOffset() const { return floatValue(QStringLiteral("shadowYOffset")); }
void Event::setShadowYOffset(float offset) { setEventAttribute(&Event::setShadowYOffset, QStringLiteral("shadowYOffset"), offset, "EventShadowYOffsetActionName"); }

QColor Event::shadowColor() const
{
    if (!m_shadowColor) {
        const std::optional<QVariant> color = Archive::decode(shadowColorData());
        m_shadowColor = color && color->metaType() == QMetaType::fromType<QColor>() ? color->value<QColor>()
                                                                                 : QColor(0, 0, 0, 102);
    }
    return *m_shadowColor;
}

void Event::setShadowColor(const QColor &color)
{
    const QColor old = shadowColor();
    const bool registered = beginEventUndo(undoCall([old](Event &self) { self.setShadowColor(old); }), "EventShadowColorActionName");
    willChangeValueForKey(QStringLiteral("shadowColor"));
    m_shadowColor = color;
    didChangeValueForKey(QStringLiteral("shadowColor"));
    const std::optional<QByteArray> data = Archive::encode(color);
    setPrimitiveValueForKey(data ? QVariant(*data) : QVariant(), ShadowColorDataKey);
    endUndoableChange(registered);
    needsDisplay();
}

QByteArray Event::shadowColorData() const
{
    const QVariant data = primitiveValueForKey(ShadowColorDataKey);
    if (data.isValid())
        return data.toByteArray();
    static const QByteArray defaultData = Archive::encode(QColor(0, 0, 0, 102)).value_or(QByteArray());
    return defaultData;
}

void Event::setShadowColorData(const QByteArray &data)
{
    setValueForKey(data.isNull() ? QVariant() : QVariant(data), ShadowColorDataKey);
}

QString Event::syncServicesID() const
{
    return primitiveValueForKey(QStringLiteral("syncServicesID")).toString();
}

void Event::setSyncServicesID(const QString &identifier)
{
    setValueForKey(identifier.isNull() ? QVariant() : QVariant(identifier), QStringLiteral("syncServicesID"));
}

QVariant Event::valueForKey(const QString &key) const
{
    if (key == StartKey || key == QLatin1StringView("startTime"))
        return QVariant::fromValue(startDateAndTime());
    if (key == EndKey || key == QLatin1StringView("endTime"))
        return QVariant::fromValue(endDateAndTime());
    if (key == QLatin1StringView("startDate"))
        return QVariant::fromValue(startDate());
    if (key == QLatin1StringView("endDate"))
        return QVariant::fromValue(endDate());
    if (key == QLatin1StringView("title"))
        return title();
    if (key == QLatin1StringView("titleAttributedString"))
        return QVariant::fromValue(titleAttributedString());
    if (key == QLatin1StringView("shadowColor"))
        return shadowColor();
    if (key == ShadowColorDataKey)
        return shadowColorData();
    if (key == QLatin1StringView("eventListRefreshProperty"))
        return {};
    return OVManagedObject::valueForKey(key);
}

// Change signalling -----------------------------------------------------------

void Event::postEventDateChanged(const CalendarDate &priorStartDate, const CalendarDate &newStartDate,
                                 const CalendarDate &priorEndDate, const CalendarDate &newEndDate)
{
    if (m_suppressEventDateChangedNotifications > 0)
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

void Event::suppressEventDateChangedNotifications()
{
    ++m_suppressEventDateChangedNotifications;
}

void Event::unsuppressEventDateChangedNotifications()
{
    if (m_suppressEventDateChangedNotifications > 0)
        --m_suppressEventDateChangedNotifications;
}

void Event::suppressUserVerifyBeforeChanges()
{
    ++m_suppressUserVerifyBeforeChanges;
}

void Event::unsuppressUserVerifyBeforeChanges()
{
    if (m_suppressUserVerifyBeforeChanges > 0)
        --m_suppressUserVerifyBeforeChanges;
}

bool Event::shouldUserVerifyBeforeChange() const
{
    return m_userVerifyBeforeChanges && !shouldSuppressUserVerifyBeforeChanges();
}

void Event::didChangeValueForKey(const QString &key)
{
    OVManagedObject::didChangeValueForKey(key);
    if (m_inFixDateBoundaries504)
        return;
    if (key != CalendarKey)
        needsDisplay();
    // Changes that reach the stored forms without going through the setters
    // (undo through the context's own tracking, a dictionary) must refresh the
    // caches built from them.
    if (key == TitleDataKey && !m_inSetTitleAttributedString)
        m_titleAttributedString.reset();
    if (key == ShadowColorDataKey) {
        willChangeValueForKey(QStringLiteral("shadowColor"));
        m_shadowColor.reset();
        OVManagedObject::didChangeValueForKey(QStringLiteral("shadowColor"));
    }
    const bool startString = key == StartStringKey;
    const bool endString = key == EndStringKey;
    const CalendarDate priorStart = startString ? m_runtimeStartDateAndTime.beginningOfDay() : CalendarDate();
    const CalendarDate priorEnd = endString ? m_runtimeEndDateAndTime.endOfDay() : CalendarDate();
    if (startString)
        updateRuntimeDate(true);
    if (endString)
        updateRuntimeDate(false);
    const ManagedObjectContext *context = managedObjectContext();
    const UndoManager *manager = context ? context->undoManager() : nullptr;
    if (manager && (manager->isUndoing() || manager->isRedoing())) {
        static const QStringList dateKeys{QStringLiteral("allDay"), StartKey, EndKey, StartStringKey, EndStringKey};
        // The prior day of a restored string is the one the cache held: the
        // per-day lists must drop both the old and the new days.
        if (dateKeys.contains(key))
            postEventDateChanged(priorStart, {}, priorEnd, {});
    }
}

void Event::needsDisplay()
{
    if (m_suppressNeedsDisplay > 0 || s_suppressAllEventsNeedsDisplay > 0)
        return;
    NotificationQueue::defaultQueue().enqueue(
        Notification(EventNeedsDisplayNotification, static_cast<const ManagedObject *>(this)),
        NotificationQueue::CoalesceOnSender);
}

void Event::suppressNeedsDisplay()
{
    ++m_suppressNeedsDisplay;
}

void Event::unsuppressNeedsDisplay()
{
    if (m_suppressNeedsDisplay > 0)
        --m_suppressNeedsDisplay;
}

void Event::suppressAllEventsNeedsDisplay()
{
    ++s_suppressAllEventsNeedsDisplay;
}

void Event::unsuppressAllEventsNeedsDisplay()
{
    if (s_suppressAllEventsNeedsDisplay > 0)
        --s_suppressAllEventsNeedsDisplay;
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
    m_eventInInsert = true;
    const CalendarDate now = Clock::now();
    suppressCustomUndoReg();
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
    unsuppressCustomUndoReg();
    m_eventInInsert = false;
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
    m_inFixDateBoundaries504 = true;
    const bool startFixed = fixLegacyBoundary(true);
    const bool endFixed = fixLegacyBoundary(false);
    m_inFixDateBoundaries504 = false;
    return startFixed || endFixed;
}

// Old documents kept whole days as instants, often a few hours off the day
// boundary; the nearer boundary is the day meant, and a stored date of the
// event moves by the same amount.
bool Event::fixLegacyBoundary(bool start)
{
    if ((start ? allDayStartDateInt() : allDayEndDateInt()).isValid())
        return false;
    const CalendarDate legacy = legacyDate(primitiveValueForKey(start ? QStringLiteral("allDayStartDate")
                                                                      : QStringLiteral("allDayEndDate")));
    if (legacy.isNull())
        return true;
    const CalendarDate target = start ? legacy.legacyStartDay() : legacy.legacyEndDay();
    const QString runtimeKey = start ? StartKey : EndKey;
    const CalendarDate stored = legacyDate(primitiveValueForKey(runtimeKey));
    if (target != legacy && !stored.isNull()) {
        setValueForKey(dateByAddingSeconds(stored, secondsBetween(legacy, target)).descriptionNoTimeZone(),
                       start ? StartStringKey : EndStringKey);
        willChangeValueForKey(runtimeKey);
        setPrimitiveValueForKey(QVariant(), runtimeKey);
        updateRuntimeDate(start);
        didChangeValueForKey(runtimeKey);
    }
    setValueForKey(target.dateOnlyInt(), start ? QStringLiteral("allDayStartDateInt") : QStringLiteral("allDayEndDateInt"));
    return true;
}

// Title ----------------------------------------------------------------------------

AttributedString Event::titleAttributedString() const
{
    if (!m_titleAttributedString) {
        const QVariant data = primitiveValueForKey(TitleDataKey);
        if (!data.isValid())
            return {};
        const std::optional<QVariant> title = Archive::decode(data.toByteArray());
        if (title && title->metaType() == QMetaType::fromType<AttributedString>()) {
            m_titleAttributedString = title->value<AttributedString>();
        } else {
            qWarning("Event::titleAttributedString: the stored title does not read back; it shows empty");
            m_titleAttributedString = AttributedString(QStringLiteral(""));
        }
    }
    return *m_titleAttributedString;
}

void Event::setTitleAttributedString(const AttributedString &given)
{
    m_inSetTitleAttributedString = true;
    const AttributedString old = titleAttributedString();
    const bool registered =
        beginEventUndo(undoCall([old](Event &self) { self.setTitleAttributedString(old); }), "EventEditTitleActionName");
    const AttributedString title = given.string().isNull() ? AttributedString(QStringLiteral("")) : given;
    if (!m_inSetTitle)
        willChangeValueForKey(QStringLiteral("title"));
    willChangeValueForKey(QStringLiteral("titleAttributedString"));
    m_titleAttributedString = title;
    didChangeValueForKey(QStringLiteral("titleAttributedString"));
    if (!m_inSetTitle)
        didChangeValueForKey(QStringLiteral("title"));
    const std::optional<QByteArray> data = Archive::encode(QVariant::fromValue(title));
    if (!data)
        qWarning("Event::setTitleAttributedString: the title has no archived form; it is not stored");
    setValueForKey(data ? QVariant(*data) : QVariant(), TitleDataKey);
    setSearchableTitle(title.string());
    endUndoableChange(registered);
    // The per-day lists are sorted by title.
    postEventDateChanged();
    m_inSetTitleAttributedString = false;
}

void Event::setTitleOfNewEvent(const Event &other)
{
    m_titleAttributedString = other.titleAttributedString();
    setPrimitiveValueForKey(other.primitiveValueForKey(TitleDataAttribute), TitleDataAttribute);
    setPrimitiveValueForKey(other.primitiveValueForKey(SearchableTitleAttribute), SearchableTitleAttribute);
}

QByteArray Event::titleAttributedStringData() const
{
    return primitiveValueForKey(TitleDataKey).toByteArray();
}

void Event::setTitleAttributedStringData(const QByteArray &data)
{
    // The cached title follows through didChangeValueForKey.
    setValueForKey(data.isNull() ? QVariant() : QVariant(data), TitleDataKey);
}

QString Event::title() const
{
    if (!m_titleAttributedString && !primitiveValueForKey(TitleDataKey).isValid())
        return {};
    return titleAttributedString().string();
}

void Event::setTitle(const QString &text)
{
    m_inSetTitle = true;
    willChangeValueForKey(QStringLiteral("title"));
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
    didChangeValueForKey(QStringLiteral("title"));
    m_inSetTitle = false;
}

QString Event::searchableTitle() const
{
    return primitiveValueForKey(SearchableTitleAttribute).toString();
}

void Event::setSearchableTitle(const QString &title)
{
    setValueForKey(title.isNull() ? QVariant() : QVariant(title), QStringLiteral("searchableTitle"));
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
                return object.valueForKey(QStringLiteral("searchableTitle")).toString().compare(candidate, Qt::CaseInsensitive)
                    == 0;
            };
            if (context->executeFetchRequest(request).isEmpty())
                break;
            candidate = QStringLiteral("%1 %2").arg(baseName).arg(counter);
        }
    }
    suppressCustomUndoReg();
    setTitleAttributedString(AttributedString(candidate));
    unsuppressCustomUndoReg();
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
    willChangeValueForKey(QStringLiteral("title"));
    didChangeValueForKey(QStringLiteral("title"));
}

// Dictionary forms ------------------------------------------------------------------

const QList<Event::CopyKey> &Event::copyKeyTable()
{
    using K = CopyKeyKind;
    const auto number = [](void (Event::*setter)(float), const QString &key) {
        return [setter, key](Event &event, const QVariant &value) {
            QVariant checked = value;
            event.validateWithDefault(checked, key);
            (event.*setter)(checked.toFloat());
        };
    };
    const auto flag = [](void (Event::*setter)(bool)) {
        return [setter](Event &event, const QVariant &value) { (event.*setter)(value.toBool()); };
    };
    const auto integer = [](const QString &key) {
        return [key](Event &event, const QVariant &value) { event.setValueForKey(value, key); };
    };
    const auto date = [](void (Event::*setter)(const CalendarDate &)) {
        return [setter](Event &event, const QVariant &value) { (event.*setter)(value.value<CalendarDate>()); };
    };
    static const QList<CopyKey> table{
        {QStringLiteral("allDay"), K::Bool, flag(&Event::setAllDay)},
        {QStringLiteral("allDayDisplayIndex"), K::Int32,
         [](Event &event, const QVariant &value) { event.setAllDayDisplayIndex(value.isValid() ? value.toInt() : -1); }},
        {EndKey, K::Date, date(&Event::setEndDateAndTime)},
        {QStringLiteral("endDateAndTimeGMTSecondsOffset"), K::Int32, integer(QStringLiteral("endDateAndTimeGMTSecondsOffset"))},
        {QStringLiteral("searchableTitle"), K::String,
         [](Event &event, const QVariant &value) { event.setSearchableTitle(value.toString()); }},
        {StartKey, K::Date, date(&Event::setStartDateAndTime)},
        {QStringLiteral("startDateAndTimeGMTSecondsOffset"), K::Int32,
         integer(QStringLiteral("startDateAndTimeGMTSecondsOffset"))},
        {TitleDataKey, K::AttributedData,
         [](Event &event, const QVariant &value) { event.setTitleAttributedStringData(value.toByteArray()); }},
        {QStringLiteral("imageHeight"), K::Float, number(&Event::setImageHeight, QStringLiteral("imageHeight"))},
        {QStringLiteral("imageWidth"), K::Float, number(&Event::setImageWidth, QStringLiteral("imageWidth"))},
        {QStringLiteral("imageLocX"), K::Float, number(&Event::setImageLocX, QStringLiteral("imageLocX"))},
        {QStringLiteral("imageLocY"), K::Float, number(&Event::setImageLocY, QStringLiteral("imageLocY"))},
        {QStringLiteral("height"), K::Float, number(&Event::setHeight, QStringLiteral("height"))},
        {QStringLiteral("width"), K::Float, number(&Event::setWidth, QStringLiteral("width"))},
        {QStringLiteral("note"), K::String, [](Event &event, const QVariant &value) { event.setNote(value.toString()); }},
        {QStringLiteral("shadowEnabled"), K::Bool, flag(&Event::setShadowEnabled)},
        {ShadowColorDataKey, K::ColorData,
         [](Event &event, const QVariant &value) { event.setShadowColorData(value.toByteArray()); }},
        {QStringLiteral("shadowBlur"), K::Float, number(&Event::setShadowBlur, QStringLiteral("shadowBlur"))},
        {QStringLiteral("shadowXOffset"), K::Float, number(&Event::setShadowXOffset, QStringLiteral("shadowXOffset"))},
        {QStringLiteral("shadowYOffset"), K::Float, number(&Event::setShadowYOffset, QStringLiteral("shadowYOffset"))},
    };
    return table;
}

QList<Event::CopyKey> Event::tableForKeys(const QStringList &keys)
{
    QList<CopyKey> table;
    for (const CopyKey &entry : copyKeyTable()) {
        if (keys.contains(entry.key))
            table.append(entry);
    }
    return table;
}

const QStringList &Event::copyKeys()
{
    static const QStringList keys = [] {
        QStringList names;
        for (const CopyKey &entry : copyKeyTable())
            names.append(entry.key);
        return names;
    }();
    return keys;
}

const QStringList &Event::appearanceCopyKeys()
{
    static const QStringList keys{QStringLiteral("height"),      QStringLiteral("width"),
                                  QStringLiteral("shadowEnabled"), ShadowColorDataKey,
                                  QStringLiteral("shadowBlur"),  QStringLiteral("shadowXOffset"),
                                  QStringLiteral("shadowYOffset")};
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
    return readDictionary(dictionary, copyKeyTable());
}

bool Event::readDictionary(const QVariantMap &dictionary, const QList<CopyKey> &keys)
{
    const QVariant internal = dictionary.value(QStringLiteral("internal"));
    const QVariant relationships = dictionary.value(QStringLiteral("relationships"));
    const auto isMapOrAbsent = [](const QVariant &value) {
        return !value.isValid() || value.typeId() == QMetaType::QVariantMap;
    };
    if (!namesEventEntity(dictionary, managedObjectContext()) || !isMapOrAbsent(internal) || !isMapOrAbsent(relationships)) {
        qWarning("Event::setFromDictionaryRepresentation: not an event's dictionary; ignored");
        return false;
    }
    UndoManager *manager = managedObjectContext() ? managedObjectContext()->undoManager() : nullptr;
    if (manager)
        manager->beginUndoGrouping();
    m_eventInSetFromDict = true;
    const QVariantMap values = internal.toMap();
    for (const CopyKey &entry : keys) {
        const auto found = values.constFind(entry.key);
        if (found == values.constEnd())
            continue;
        QVariant value = *found;
        if (acceptCopyValue(entry.kind, value))
            entry.apply(*this, value);
        else
            qWarning("Event::setFromDictionaryRepresentation: a %s for \"%s\" skipped", found->isValid() ? found->typeName() : "null",
                     qPrintable(entry.key));
    }
    // The plain title must stay the title's text, whatever the dictionary says.
    if (values.contains(TitleDataKey) || values.contains(QStringLiteral("searchableTitle")))
        setSearchableTitle(title());
    setRelationshipsFromDictionaryRep(relationships.toMap());
    m_eventInSetFromDict = false;
    if (manager)
        manager->endUndoGrouping();
    return true;
}

Event *Event::insertFromDictionaryRepresentation(const QVariantMap &dictionary, OVManagedObjectContext *context)
{
    static const QStringList insertable{QStringLiteral("CalendarEvent"), QStringLiteral("DetachedEvent")};
    const QVariant entityName = dictionary.value(QStringLiteral("entityName"));
    if (!context || entityName.typeId() != QMetaType::QString || !insertable.contains(entityName.toString())) {
        qWarning("Event::insertFromDictionaryRepresentation: refused a dictionary naming \"%s\"",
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
    suppressCustomUndoActionNames();
    static const QList<CopyKey> appearanceKeys = tableForKeys(appearanceCopyKeys());
    const bool read = readDictionary(appearance, appearanceKeys);
    if (read) {
        const QVariant textFont = appearance.value(QStringLiteral("textFont"));
        if (textFont.typeId() == QMetaType::QVariantMap) {
            m_eventInSetFromDict = true;
            applyTitleLook(EventTitleLook::fromTextFontDictionary(textFont.toMap()));
            m_eventInSetFromDict = false;
        }
    }
    unsuppressCustomUndoActionNames();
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
    suppressCustomUndoActionNames();
    m_eventInSetFromDict = true;
    AttributedString title = titleAttributedString();
    title.setAttribute(userFontOfSize(FactoryTitlePointSize), FontAttributeName);
    title.setAttribute(QColor(Qt::black), ForegroundColorAttributeName);
    setTitleAttributedString(title);
    m_eventInSetFromDict = false;
    unsuppressCustomUndoActionNames();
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
        qWarning("Event: the default event appearance does not read back; ignored");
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
        qWarning("Event::setupAppearanceAfterInsert was called before Event::setupAfterInsert.  Event may not look as expected.");
    if (const std::optional<QVariantMap> appearance = appearanceFromData(calendarDefaultAppearanceData()))
        setAppearanceFromDictionaryRepresentation(*appearance);
}
