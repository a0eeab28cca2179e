#include "model/Calendar.h"

#include "model/CalendarDocumentServices.h"
#include "model/CalendarGridServices.h"
#include "model/CalendarLayoutServices.h"
#include "model/Event.h"
#include "model/IntervalName.h"
#include "model/LegacyDates.h"
#include "model/ModelConstants.h"
#include "model/PreferredCalendarSettings.h"
#include "model/ModelLog.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/notify/NotificationQueue.h"
#include "platform/prompt/Prompter.h"
#include "platform/settings/UserSettings.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/UndoRegistrationPause.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"
#include "platform/values/Clock.h"

#include <QDateTime>
#include <QScopedValueRollback>
#include <QSet>

#include <algorithm>

namespace {

const QString EventsKey = QStringLiteral("events");
const QString LayoutsKey = QStringLiteral("layouts");
const QString MonthNamesKey = QStringLiteral("monthNames");
const QString WeekDayNamesKey = QStringLiteral("weekDayNames");
const QString CalendarLayoutEntity = QStringLiteral("CalendarLayout");
const QString MonthNameEntity = QStringLiteral("MonthName");
const QString WeekDayNameEntity = QStringLiteral("WeekDayName");
// One notification per calendar and turn: another document's calendar must
// still hear of its own changes.
constexpr NotificationQueue::CoalesceMask eventsChangedCoalescing{NotificationQueue::CoalesceOnName,
                                                                  NotificationQueue::CoalesceOnSender};

// A value of the interface as a calendar date: instants are taken on the wall
// clock; anything else is null.
CalendarDate calendarDateOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<CalendarDate>())
        return value.value<CalendarDate>();
    if (value.typeId() == QMetaType::QDateTime)
        return CalendarDate::dateWithDate(value.toDateTime());
    return {};
}

bool layoutShowsInterval(const CalendarLayoutServices *layout, CalendarLayoutServices::Interval interval)
{
    return layout && layout->layoutInterval() == interval;
}

} // namespace

const Calendar::Attributes &Calendar::keys()
{
    static const Attributes table;
    return table;
}

Calendar::Calendar() = default;

Calendar::~Calendar() = default;

// Range -----------------------------------------------------------------------

CalendarDate Calendar::startDate() const
{
    return m_startDate.isNull() ? CalendarDate::dateWithDateOnlyString(value(keys().startDateString)) : m_startDate;
}

CalendarDate Calendar::endDate() const
{
    return m_endDate.isNull() ? CalendarDate::dateWithDateOnlyString(value(keys().endDateString)).endOfDay() : m_endDate;
}

void Calendar::rebuildRuntimeDates()
{
    m_startDate = CalendarDate::dateWithDateOnlyString(value(keys().startDateString));
    m_endDate = CalendarDate::dateWithDateOnlyString(value(keys().endDateString)).endOfDay();
}

void Calendar::setStartDate(const CalendarDate &date)
{
    if (date.isNull()) {
        qCWarning(modelLog, "Calendar::setStartDate: ignoring a null date");
        return;
    }
    const QScopedValueRollback inSetStartDate(m_inSetStartDate, true);
    const bool topLevel = !m_inInsert && !m_inSetEndDate;
    const CalendarDate oldStart = startDate();
    const CalendarDate oldEnd = endDate();
    const CalendarDate newStart = date.beginningOfDay();
    // Dragging the end along keeps the span's length in whole months.
    const bool dragEnd = topLevel && !oldEnd.isNull() && newStart.isGreaterThanIgnoringTime(oldEnd);

    // Undo puts back both ends: undoing only the start would leave the end
    // where the drag put it.
    const UndoableChange step(*this,
                              UndoableChange::callOn(*this,
                                                     [oldStart, oldEnd, dragEnd](Calendar &self) {
                                                         self.setStartDate(oldStart);
                                                         if (dragEnd)
                                                             self.setEndDate(oldEnd);
                                                     }),
                              keys().startDate.undoActionName());

    willChangeValueForKey(keys().startDate.name());
    if (dragEnd)
        setEndDate(newStart.dateByAddingMonths(oldEnd.monthsSinceDate(oldStart)));
    setValue(keys().startDateString, newStart.descriptionDateOnly());
    m_startDate = newStart;
    didChangeValueForKey(keys().startDate.name());

    if (oldStart != date || dragEnd) {
        calendarDurationChanged();
        if (!m_inInsert && !m_inSetEndDate)
            updateLayoutDatesForCalendarDateChange(CalendarLayoutServices::AnyChangeMode);
        if (!m_inSetEndDate && m_document)
            m_document->rebuildIntervalPopUpButton();
    }
}

void Calendar::setEndDate(const CalendarDate &date)
{
    if (date.isNull()) {
        qCWarning(modelLog, "Calendar::setEndDate: ignoring a null date");
        return;
    }
    const QScopedValueRollback inSetEndDate(m_inSetEndDate, true);
    const bool topLevel = !m_inInsert && !m_inSetStartDate;
    const CalendarDate oldStart = startDate();
    const CalendarDate oldEnd = endDate();
    const CalendarDate newEnd = date.endOfDay();
    const bool dragStart = topLevel && !oldStart.isNull() && newEnd.isLessThanIgnoringTime(oldStart);

    const UndoableChange step(*this,
                              UndoableChange::callOn(*this,
                                                     [oldStart, oldEnd, dragStart](Calendar &self) {
                                                         self.setEndDate(oldEnd);
                                                         if (dragStart)
                                                             self.setStartDate(oldStart);
                                                     }),
                              keys().endDate.undoActionName());

    willChangeValueForKey(keys().endDate.name());
    if (dragStart)
        setStartDate(newEnd.dateByAddingMonths(-oldEnd.monthsSinceDate(oldStart)));
    setValue(keys().endDateString, newEnd.descriptionDateOnly());
    m_endDate = newEnd;
    didChangeValueForKey(keys().endDate.name());

    if (oldEnd != date || dragStart) {
        calendarDurationChanged();
        if (!m_inInsert && !m_inSetStartDate)
            updateLayoutDatesForCalendarDateChange(CalendarLayoutServices::AnyChangeMode);
        if (!m_inSetStartDate && m_document)
            m_document->rebuildIntervalPopUpButton();
    }
}

bool Calendar::validateStartDate(QVariant &value) const
{
    if (value.isNull())
        return true;
    const CalendarDate date = calendarDateOf(value);
    if (date.isNull())
        return false;
    value = QVariant::fromValue(date.firstDayOfMonth());
    return true;
}

bool Calendar::validateEndDate(QVariant &value) const
{
    if (value.isNull())
        return true;
    const CalendarDate date = calendarDateOf(value);
    if (date.isNull())
        return false;
    value = QVariant::fromValue(date.lastDayOfMonth());
    return true;
}

bool Calendar::validateValueForKey(QVariant &value, const QString &key)
{
    if (key == keys().startDate.name())
        return validateStartDate(value);
    if (key == keys().endDate.name())
        return validateEndDate(value);
    return OVManagedObject::validateValueForKey(value, key);
}

int Calendar::dayCount() const
{
    const CalendarDate start = startDate();
    const CalendarDate last = lastCalendarDay();
    if (start.isNull() || last.isNull())
        return 0;
    return last.daysSinceDate(start) + 1;
}

int Calendar::weekStartDay() const
{
    return value(keys().weekStartDay);
}

void Calendar::setWeekStartDay(int weekStartDay)
{
    setValue(keys().weekStartDay, weekStartDay);
}

bool Calendar::fixDateBoundaries504()
{
    if (m_inFixDateBoundaries504)
        return false;
    const QScopedValueRollback inFix(m_inFixDateBoundaries504, true);
    const Attributes &attributes = keys();
    bool missing = false;
    if (primitiveValueForKey(attributes.startDateString).isNull()) {
        missing = true;
        const CalendarDate legacy = legacyArchivedDate(value(attributes.startDateData));
        if (!legacy.isNull()) {
            willChangeValueForKey(attributes.startDate.name());
            setValue(attributes.startDateString, legacy.legacyStartDay().descriptionDateOnly());
            rebuildRuntimeDates();
            didChangeValueForKey(attributes.startDate.name());
        }
    }
    if (primitiveValueForKey(attributes.endDateString).isNull()) {
        missing = true;
        const CalendarDate legacy = legacyArchivedDate(value(attributes.endDateData));
        if (!legacy.isNull()) {
            willChangeValueForKey(attributes.endDate.name());
            setValue(attributes.endDateString, legacy.legacyEndDay().descriptionDateOnly());
            rebuildRuntimeDates();
            didChangeValueForKey(attributes.endDate.name());
        }
    }
    return missing;
}

void Calendar::rangeChanged()
{
    if (m_inInsert || m_inSetStartDate || m_inSetEndDate)
        return;
    updateLayoutDatesForCalendarDateChange(CalendarLayoutServices::AnyChangeMode);
    if (m_document)
        m_document->rebuildIntervalPopUpButton();
}

// Events ----------------------------------------------------------------------

void Calendar::calendarDurationChanged()
{
    // The stored events regenerate the series that now reach further.
    for (ManagedObject *object : objectsForKey(EventsKey).toList())
        if (auto *event = dynamic_cast<Event *>(object); event && event->type() == Event::CalendarEventType)
            event->calendarDurationChanged(this);
}

QList<ManagedObject *> Calendar::allEvents() const
{
    return objectsForKey(EventsKey).toList();
}

QList<ManagedObject *> Calendar::internal_calendarEvents() const
{
    QList<ManagedObject *> events;
    for (ManagedObject *event : objectsForKey(EventsKey))
        if (event->entity()->name() == CalendarEventEntity)
            events.append(event);
    return events;
}

void Calendar::addNewEvents(const QList<ManagedObject *> &events)
{
    static const RelationshipKey eventsKey(EventsKey);
    addNewObjectsForKey(events, eventsKey);
    adjustEventDates();
}

void Calendar::setEvents(const QList<ManagedObject *> &events)
{
    setObjectsForKey(events, EventsKey);
    adjustEventDates();
}

void Calendar::addEventsObject(ManagedObject *event)
{
    addObjectForKey(event, EventsKey);
    adjustEventDates();
}

void Calendar::removeEventsObject(ManagedObject *event)
{
    removeObjectForKey(event, EventsKey);
    removeEventDates(event);
}

void Calendar::adjustEventDates()
{
    postCalendarEventsChangedNotification();
}

void Calendar::removeEventDates(ManagedObject *)
{
    postCalendarEventsChangedNotification();
}

void Calendar::postCalendarEventsChangedNotification()
{
    if (m_suppressEventsChangedNotifications.isRaised())
        return;
    // The calendar is named by its address only, so the hand-over to the main
    // thread never reaches a calendar that went meanwhile.
    NotificationQueue::defaultQueue().enqueueFromAnyThread(Notification(CalendarEventsChangedNotification, this),
                                                           eventsChangedCoalescing);
}

void Calendar::postCalendarEventsChangedNotificationOnMainThread()
{
    NotificationQueue::defaultQueue().enqueue(Notification(CalendarEventsChangedNotification, this),
                                              eventsChangedCoalescing);
}

void Calendar::eventsChanged(KeyChangeKind kind)
{
    invalidateEventsForDates();
    const UndoManager *undoManager = managedObjectContext() ? managedObjectContext()->undoManager() : nullptr;
    const bool replayed = undoManager && (undoManager->isUndoing() || undoManager->isRedoing());
    // An event added tells the grids through its dates; one that goes is
    // told of here, or the grids would draw it until the page changed.
    if (kind == KeyChangeKind::Insertion && !replayed)
        return;
    if (m_document && replayed)
        m_document->clearEventListSelection();
    postCalendarEventsChangedNotification();
}

// Per-day event lists -----------------------------------------------------------

DayEvents Calendar::eventsForDate(const CalendarDate &date)
{
    return m_dayEvents.eventsForDate(date);
}

void Calendar::invalidateEventsForDates()
{
    m_dayEvents.invalidate();
}

void Calendar::loadEventDateMap()
{
    m_dayEvents.loadEventDateMap();
}

QVariantMap Calendar::eventDateMapForSave() const
{
    return m_dayEvents.eventDateMapForSave();
}

void Calendar::eventDateChangedNotification(const Notification &notification)
{
    if (m_dayEvents.eventDateChanged(notification))
        postCalendarEventsChangedNotification();
}

void Calendar::standardSetup()
{
    m_eventDateObserver = NotificationCenter::defaultCenter().addObserver(
        EventDateChangedNotification, nullptr,
        [this](const Notification &notification) { eventDateChangedNotification(notification); });
}

QList<ManagedObject *> Calendar::eventsWithSyncServicesID(const std::function<bool(const QString &)> &wanted,
                                                         int limit)
{
    if (!managedObjectContext())
        return {};
    FetchRequest request;
    request.entityName = CalendarEventEntity;
    request.predicate = [&wanted](const ManagedObject &event) {
        return wanted(event.value(Event::keys().syncServicesID));
    };
    request.fetchLimit = limit;
    const UndoRegistrationPause pause(managedObjectContext());
    return managedObjectContext()->executeFetchRequest(request);
}

ManagedObject *Calendar::eventWithSyncServicesID(const QString &identifier)
{
    if (identifier.isEmpty())
        return nullptr;
    const QList<ManagedObject *> found =
        eventsWithSyncServicesID([&identifier](const QString &stored) { return stored == identifier; }, 1);
    return found.isEmpty() ? nullptr : found.first();
}

QHash<QString, ManagedObject *> Calendar::eventsBySyncServicesID()
{
    QHash<QString, ManagedObject *> events;
    for (ManagedObject *event : eventsWithSyncServicesID([](const QString &stored) { return !stored.isEmpty(); }, 0)) {
        const QString identifier = event->value(Event::keys().syncServicesID);
        if (!events.contains(identifier))
            events.insert(identifier, event);
    }
    return events;
}

bool Calendar::eventExitsWithTitle(const QString &title, const CalendarDate &date)
{
    if (date.isNull() || !managedObjectContext())
        return false;
    // Compared as plain text: a title is not a pattern, and "Party?" must not
    // find "Party!".
    const QString start = date.beginningOfDay().descriptionNoTimeZone();
    FetchRequest request;
    request.entityName = CalendarEventEntity;
    request.predicate = [&title, &start](const ManagedObject &event) {
        const Event::Attributes &keys = Event::keys();
        return event.value(keys.startDateAndTimeString) == start
            && event.value(keys.searchableTitle).compare(title, Qt::CaseInsensitive) == 0;
    };
    request.fetchLimit = 1;
    return !managedObjectContext()->executeFetchRequest(request).isEmpty();
}

bool Calendar::usableStartDate(const CalendarDate &start, const CalendarDate &end, FutureStarts futureStarts,
                               const Calendar &calendar)
{
    return usableStartDate(start, end, futureStarts, calendar.startDate(), calendar.endDate(),
                           UserSettings::standard().boolForKey(OVImportEventsOutsideOfCalendar));
}

bool Calendar::usableStartDate(const CalendarDate &start, const CalendarDate &end, FutureStarts futureStarts,
                               const CalendarDate &calendarStart, const CalendarDate &calendarEnd, bool outsideTaken)
{
    if (outsideTaken)
        return true;
    if (futureStarts == FutureStarts::Refused && start.isGreaterThanIgnoringTime(calendarEnd))
        return false;
    return start.isGreaterThanOrEqualToIgnoringTime(calendarStart)
        || (!end.isNull() && end.isGreaterThanOrEqualToIgnoringTime(calendarStart));
}

// Layouts ---------------------------------------------------------------------

QList<ManagedObject *> Calendar::layouts() const
{
    return objectsForKey(LayoutsKey).toList();
}

void Calendar::addLayoutsObject(ManagedObject *layout)
{
    addObjectForKey(layout, LayoutsKey);
}

void Calendar::removeLayoutsObject(ManagedObject *layout)
{
    removeObjectForKey(layout, LayoutsKey);
}

ManagedObject *Calendar::currentLayout() const
{
    return objectForKey(CurrentLayoutKey);
}

void Calendar::setCurrentLayout(ManagedObject *layout)
{
    setObjectForKey(layout, CurrentLayoutKey);
}

QList<CalendarLayoutServices *> Calendar::layoutServices() const
{
    QList<CalendarLayoutServices *> services;
    for (ManagedObject *layout : objectsForKey(LayoutsKey))
        if (auto *service = dynamic_cast<CalendarLayoutServices *>(layout))
            services.append(service);
    return services;
}

CalendarLayoutServices *Calendar::currentLayoutServices() const
{
    return dynamic_cast<CalendarLayoutServices *>(currentLayout());
}

QList<ManagedObject *> Calendar::grids() const
{
    QList<ManagedObject *> grids;
    QSet<ManagedObject *> seen;
    for (const CalendarLayoutServices *layout : layoutServices())
        for (ManagedObject *grid : layout->grids())
            if (!seen.contains(grid)) {
                seen.insert(grid);
                grids.append(grid);
            }
    return grids;
}

QString Calendar::titleForNewLayout(const CalendarLayoutServices &layout) const
{
    QSet<QString> taken;
    for (const CalendarLayoutServices *other : layoutServices())
        if (other != &layout)
            taken.insert(other->title());
    const QString defaultTitle = layout.defaultTitle();
    QString title = defaultTitle;
    for (int k = 2; taken.contains(title); ++k)
        title = stringWithFormat(QStringLiteral("%@ %i"), {defaultTitle, k});
    return title;
}

void Calendar::updateLayoutDatesForCalendarDateChange(int mode)
{
    for (CalendarLayoutServices *layout : layoutServices())
        layout->calendarDatesChanged(mode);
}

void Calendar::setupOnDocumentCreation()
{
    CalendarLayoutServices *layout = currentLayoutServices();
    if (!layout || !m_document)
        return;
    layout->setPrintInfo(m_document->printInfo());
    const int handling = int(UserSettings::standard().integerForKey(OVDefaultLayoutSizeHandling));
    layout->syncSizeToPaperSize(handling);
    layout->syncMarginsToPaperMargins(handling);
    layout->goToPageForToday();
}

void Calendar::insertFirstLayout()
{
    ManagedObject *layout = managedObjectContext()->insertNewObject(CalendarLayoutEntity);
    if (!layout)
        return;
    if (auto *services = dynamic_cast<CalendarLayoutServices *>(layout))
        services->setTitle(titleForNewLayout(*services));
    addLayoutsObject(layout);
    setCurrentLayout(layout);
}

// Month and week-day names ----------------------------------------------------

QString Calendar::intervalName(const QString &relationship, int index) const
{
    for (const ManagedObject *object : objectsForKey(relationship))
        if (const auto *name = dynamic_cast<const IntervalName *>(object); name && name->index() == index)
            return name->name();
    return {};
}

QString Calendar::monthName(int month) const
{
    return intervalName(MonthNamesKey, month - 1);
}

QString Calendar::weekDayName(int weekday) const
{
    return intervalName(WeekDayNamesKey, weekday);
}

void Calendar::replaceIntervalNames(const QString &relationship, const QString &entity, const QString &settingKey)
{
    const QStringList names = settingKey == OVMonthNames ? preferredMonthNames(UserSettings::standard())
                                                         : preferredWeekDayNames(UserSettings::standard());
    ManagedObjectContext *context = managedObjectContext();
    for (ManagedObject *old : objectsForKey(relationship).toList()) {
        removeObjectForKey(old, relationship);
        context->deleteObject(old);
    }
    for (int i = 0; i < names.size(); ++i) {
        auto *name = context->insertNewObject<IntervalName>(entity);
        if (!name)
            continue;
        {
            // The insertion is one step of the context's own undo; a rename
            // step of an object that undo removes anyway would only name it
            // wrongly.
            const auto noOwnUndo = name->suppressingCustomUndoReg();
            name->setName(names.at(i));
        }
        name->setIndex(i);
        addObjectForKey(name, relationship);
    }
}

void Calendar::syncMonthNames()
{
    replaceIntervalNames(MonthNamesKey, MonthNameEntity, OVMonthNames);
    if (layoutShowsInterval(currentLayoutServices(), CalendarLayoutServices::Monthly))
        intervalNameChanged();
}

void Calendar::syncWeekDayNames()
{
    const QList<ManagedObject *> calendarGrids = grids();
    bool gridsFollow = false;
    if (!calendarGrids.isEmpty()) {
        AlertRequest alert;
        alert.messageText = localizedString(QStringLiteral("SyncGridWeekDayNamesToCalendarTitle"), OVStringsTable);
        alert.informativeText = localizedString(QStringLiteral("SyncGridWeekDayNamesToCalendarMsg"), OVStringsTable);
        alert.buttons = {localizedString(YesString, OVStringsTable), localizedString(NoString, OVStringsTable)};
        gridsFollow = Prompter::current().runAlert(alert) == AlertAnswer::First;
    }
    replaceIntervalNames(WeekDayNamesKey, WeekDayNameEntity, OVWeekDayNames);
    if (gridsFollow)
        for (ManagedObject *grid : calendarGrids)
            if (auto *services = dynamic_cast<CalendarGridServices *>(grid))
                services->syncWeekDayNames();
    if (layoutShowsInterval(currentLayoutServices(), CalendarLayoutServices::Weekly))
        intervalNameChanged();
}

void Calendar::addMonthNamesObject(ManagedObject *name)
{
    addObjectForKey(name, MonthNamesKey);
}

void Calendar::removeMonthNamesObject(ManagedObject *name)
{
    removeObjectForKey(name, MonthNamesKey);
}

void Calendar::addWeekDayNamesObject(ManagedObject *name)
{
    addObjectForKey(name, WeekDayNamesKey);
}

void Calendar::removeWeekDayNamesObject(ManagedObject *name)
{
    removeObjectForKey(name, WeekDayNamesKey);
}

void Calendar::intervalNameChanged()
{
    for (CalendarLayoutServices *layout : layoutServices())
        layout->calendarIntervalNamesChanged();
    if (m_document)
        m_document->rebuildIntervalPopUpButton();
}

// The document ----------------------------------------------------------------

void Calendar::setDocument(CalendarDocumentServices *document)
{
    if (document == m_document)
        return;
    willChangeValueForKey(QStringLiteral("document"));
    m_document = document;
    didChangeValueForKey(QStringLiteral("document"));
}

bool Calendar::isEventSelected(const ManagedObject *event) const
{
    return m_document && m_document->isEventSelected(event);
}

bool Calendar::isOnlyEventSelected(const ManagedObject *event) const
{
    return m_document && m_document->isOnlyEventSelected(event);
}

void Calendar::selectEvent(ManagedObject *event, SelectionChange change)
{
    if (m_document)
        m_document->selectEvent(event, change);
}

void Calendar::unselectEvent(ManagedObject *event)
{
    if (m_document)
        m_document->unselectEvent(event);
}

bool Calendar::isCalendarViewFocused() const
{
    return m_document && m_document->isCalendarViewFocused();
}

void Calendar::focusUIForEvent()
{
    if (m_document)
        m_document->focusUIForEvent();
}

void Calendar::setFontOfEvents(const QFont &font, const QList<ManagedObject *> &events)
{
    if (m_document)
        m_document->setFontOfEvents(font, events);
}

void Calendar::setTextAlignmentOfEvents(TextAlignment alignment, const QList<ManagedObject *> &events)
{
    if (m_document)
        m_document->setTextAlignmentOfEvents(alignment, events);
}

CalendarEvent *Calendar::newCalendarEventForDate(const CalendarDate &date, const QString &title, MoreToCome more,
                                                 NewEventOptions options)
{
    return m_document ? m_document->newCalendarEventForDate(date, title, more, options) : nullptr;
}

void Calendar::copyEvents(const QList<ManagedObject *> &events, QMimeData *pasteboard)
{
    if (m_document)
        m_document->copyEvents(events, pasteboard);
}

void Calendar::cutEvents(const QList<ManagedObject *> &events, QMimeData *pasteboard)
{
    if (m_document)
        m_document->cutEvents(events, pasteboard);
}

QList<ManagedObject *> Calendar::pasteEventsOnDate(const CalendarDate &date, const QMimeData *pasteboard)
{
    return m_document ? m_document->pasteEventsOnDate(date, pasteboard) : QList<ManagedObject *>();
}

void Calendar::deleteEvents(const QList<ManagedObject *> &events)
{
    if (m_document)
        m_document->deleteEvents(events);
}

bool Calendar::canPasteEventsFromPasteboard(const QMimeData *pasteboard) const
{
    return m_document && m_document->canPasteEventsFromPasteboard(pasteboard);
}

void Calendar::toggleTypeOfEvents(const QList<ManagedObject *> &events)
{
    if (m_document)
        m_document->toggleTypeOfEvents(events);
}

QImage Calendar::imageNamed(const QString &name, bool *updated)
{
    if (updated)
        *updated = false;
    return m_document ? m_document->imageNamed(name, updated) : QImage();
}

std::shared_ptr<const PictureSource> Calendar::pictureNamed(const QString &name) const
{
    return m_document ? m_document->pictureNamed(name) : nullptr;
}

std::shared_ptr<const PictureSource> Calendar::pictureToDraw(const QString &name, bool *updated) const
{
    if (updated)
        *updated = false;
    return m_document ? m_document->pictureToDraw(name, updated) : nullptr;
}

QString Calendar::pictureProblem(const QString &name) const
{
    return m_document ? m_document->pictureProblem(name) : QString();
}

QSizeF Calendar::nativeSizeForImageNamed(const QString &name) const
{
    return m_document ? m_document->nativeSizeForImageNamed(name) : QSizeF(0, 0);
}

QString Calendar::addImageFile(const QString &path, QString *refusal)
{
    return m_document ? m_document->addImageFile(path, refusal) : QString();
}

QString Calendar::addPastedImage(const QImage &image, const QString &name)
{
    return m_document ? m_document->addPastedImage(image, name) : QString();
}

QByteArray Calendar::defaultAppearanceData(const QString &key) const
{
    return m_document ? m_document->defaultAppearanceData(key) : QByteArray();
}

void Calendar::setDefaultAppearanceData(const QByteArray &data, const QString &key, AppearanceDefaultScope scope)
{
    if (m_document)
        m_document->setDefaultAppearanceData(data, key, scope);
}

QByteArray Calendar::defaultTimedEventAppearanceData() const
{
    return defaultAppearanceData(OVDefaultTimedEventAppearanceData);
}

void Calendar::setDefaultTimedEventAppearanceData(const QByteArray &data, AppearanceDefaultScope scope)
{
    setDefaultAppearanceData(data, OVDefaultTimedEventAppearanceData, scope);
}

QByteArray Calendar::defaultAllDayEventAppearanceData() const
{
    return defaultAppearanceData(OVDefaultAllDayEventAppearanceData);
}

void Calendar::setDefaultAllDayEventAppearanceData(const QByteArray &data, AppearanceDefaultScope scope)
{
    setDefaultAppearanceData(data, OVDefaultAllDayEventAppearanceData, scope);
}

QByteArray Calendar::defaultMiniCalendarAppearanceData() const
{
    return defaultAppearanceData(OVDefaultMiniCalendarAppearanceData);
}

void Calendar::setDefaultMiniCalendarAppearanceData(const QByteArray &data, AppearanceDefaultScope scope)
{
    setDefaultAppearanceData(data, OVDefaultMiniCalendarAppearanceData, scope);
}

QByteArray Calendar::defaultMonthGridAppearanceData() const
{
    return defaultAppearanceData(DefaultMonthGridAppearanceData);
}

void Calendar::setDefaultMonthGridAppearanceData(const QByteArray &data, AppearanceDefaultScope scope)
{
    setDefaultAppearanceData(data, DefaultMonthGridAppearanceData, scope);
}

QByteArray Calendar::defaultNoteAppearanceData() const
{
    return defaultAppearanceData(OVDefaultNoteAppearanceData);
}

void Calendar::setDefaultNoteAppearanceData(const QByteArray &data, AppearanceDefaultScope scope)
{
    setDefaultAppearanceData(data, OVDefaultNoteAppearanceData, scope);
}

QByteArray Calendar::defaultPictureAppearanceData() const
{
    return defaultAppearanceData(OVDefaultPictureAppearanceData);
}

void Calendar::setDefaultPictureAppearanceData(const QByteArray &data, AppearanceDefaultScope scope)
{
    setDefaultAppearanceData(data, OVDefaultPictureAppearanceData, scope);
}

// Pictures copied and pasted between documents --------------------------------

void Calendar::prepareForCalendarImageCopies()
{
    m_imageTransfer.prepareForCopies();
}

void Calendar::addCalendarImageForCopy(const QString &name, const QImage &image)
{
    m_imageTransfer.addForCopy(name, image);
}

QHash<QString, QVariantMap> Calendar::copiedCalendarImages() const
{
    return m_imageTransfer.copied();
}

void Calendar::completedCalendarImagesCopies()
{
    m_imageTransfer.completedCopies();
}

void Calendar::prepareForCalendarImagePaste()
{
    m_imageTransfer.prepareForPaste();
}

void Calendar::pasteCalendarImages(const QList<QVariantMap> &descriptions)
{
    m_imageTransfer.paste(descriptions);
}

QString Calendar::calendarImageNameAfterPaste(const QString &oldName) const
{
    return m_imageTransfer.nameAfterPaste(oldName);
}

void Calendar::completedPasteCalendarImages()
{
    m_imageTransfer.completedPaste();
}

// Managed object hooks --------------------------------------------------------

QVariant Calendar::valueForKey(const QString &key) const
{
    if (key == keys().startDate.name())
        return QVariant::fromValue(startDate());
    if (key == keys().endDate.name())
        return QVariant::fromValue(endDate());
    return OVManagedObject::valueForKey(key);
}

void Calendar::awakeFromInsert()
{
    OVManagedObject::awakeFromInsert();
    const QScopedValueRollback inInsert(m_inInsert, true);
    syncMonthNames();
    syncWeekDayNames();

    const UserSettings &settings = UserSettings::standard();
    const int startMonth = preferredStartMonth(settings);
    const int monthCount = preferredMonthCount(settings);
    const CalendarDate today = Clock::today();
    CalendarDate start(today.yearOfCommonEra(), startMonth, 1);
    CalendarDate end = start.dateByAddingMonths(monthCount - 1).lastDayOfMonth();
    if (monthCount > 2 && today.isGreaterThanIgnoringTime(start)) {
        const int monthsLeft = end.monthsSinceDate(today);
        if (monthsLeft == 0 || monthsLeft == 1)
            askToSkipToNextYear(start, end);
    }
    setStartDate(start);
    setEndDate(end);
    insertFirstLayout();
    standardSetup();
}

void Calendar::askToSkipToNextYear(CalendarDate &start, CalendarDate &end)
{
    const CalendarDate nextStart(start.yearOfCommonEra() + 1, start.monthOfYear(), 1);
    const CalendarDate nextEnd = nextStart.dateByAddingMonths(end.monthsSinceDate(start)).lastDayOfMonth();
    const auto label = [this](const CalendarDate &date) {
        return stringWithFormat(QStringLiteral("%@ %@"),
                                {monthName(date.monthOfYear()),
                                 stringWithFormat(QStringLiteral("%i"), {date.yearOfCommonEra()})});
    };
    const QString thisYear = label(start);
    const QString nextYear = label(nextStart);
    AlertRequest alert;
    alert.messageText = stringWithFormat(localizedString(QStringLiteral("SkipToNextCalendarYearTile"), OVStringsTable),
                                         {thisYear, nextYear});
    alert.informativeText = localizedString(QStringLiteral("SkipToNextCalendarYearMsg"), OVStringsTable);
    alert.buttons = {thisYear, nextYear};
    if (Prompter::current().runAlert(alert) == AlertAnswer::Second) {
        start = nextStart;
        end = nextEnd;
    }
}

void Calendar::awakeFromFetch()
{
    OVManagedObject::awakeFromFetch();
    fixDateBoundaries504();
    rebuildRuntimeDates();
    standardSetup();
}

bool Calendar::registersOwnUndo() const
{
    return OVManagedObject::registersOwnUndo() && !m_inInsert;
}

void Calendar::didChangeValueForKey(const QString &key)
{
    OVManagedObject::didChangeValueForKey(key);
    if (m_inFixDateBoundaries504)
        return;
    const Attributes &attributes = keys();
    if (key == attributes.startDate.name() || key == attributes.endDate.name()) {
        rangeChanged();
    } else if (key == attributes.startDateString.name() || key == attributes.endDateString.name()) {
        rebuildRuntimeDates();
        rangeChanged();
    } else if (key == EventsKey) {
        eventsChanged(KeyChangeKind::Setting);
    }
}

void Calendar::didChangeValueForKey(const QString &key, KeyChangeKind kind, const QList<ManagedObject *> &objects)
{
    OVManagedObject::didChangeValueForKey(key, kind, objects);
    if (key == EventsKey)
        eventsChanged(kind);
}
