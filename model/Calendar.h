#pragma once

#include "model/Attribute.h"
#include "model/AttributeTable.h"
#include "model/CalendarDayEventCache.h"
#include "model/CalendarDocumentServices.h"
#include "model/CalendarImageTransfer.h"
#include "model/ComputedAttribute.h"
#include "model/OVManagedObject.h"
#include "platform/notify/NotificationObserver.h"
#include "platform/values/CalendarDate.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class CalendarEvent;
class CalendarLayoutServices;
class Notification;

// The root of a document's graph (entity "Calendar"), one per store. It owns
// the events, the page layouts and the month and week-day names, and fixes the
// date range: a new calendar runs from the first day of a month to the last
// day of a month, and the start is never after the end.
class Calendar : public OVManagedObject
{
public:
    struct Attributes : AttributeTable
    {
        Attribute<Calendar, QString> startDateString{this, "startDateString"};
        Attribute<Calendar, QString> endDateString{this, "endDateString"};
        Attribute<Calendar, int> weekStartDay{this, "weekStartDay"};
        // The range of documents before 5.0.4: archived instants, read once to convert.
        Attribute<Calendar, QByteArray> startDateData{this, "startDateData"};
        Attribute<Calendar, QByteArray> endDateData{this, "endDateData"};
        ComputedAttribute<Calendar, CalendarDate> startDate{this, "startDate", &Calendar::setStartDate,
                                                            "CalendarChangeStartDateActionName"};
        ComputedAttribute<Calendar, CalendarDate> endDate{this, "endDate", &Calendar::setEndDate,
                                                          "CalendarChangeEndDateActionName"};
    };
    static const Attributes &keys();

    Calendar();
    ~Calendar() override;

    // Range -------------------------------------------------------------------

    // At 00:00:00 and 23:59:59 of their days; null while the stored strings are missing.
    CalendarDate startDate() const;
    CalendarDate endDate() const;
    // Undoable as one step, also when moving one end past the other drags the
    // other along by the whole months of the span.
    void setStartDate(const CalendarDate &date);
    void setEndDate(const CalendarDate &date);
    // What the interface accepts: a calendar date (an instant is taken on the
    // wall clock) becomes the first, or last, day of its month; a null value
    // passes unchanged; anything else is refused.
    bool validateStartDate(QVariant &value) const;
    bool validateEndDate(QVariant &value) const;
    bool validateValueForKey(QVariant &value, const QString &key) override;
    CalendarDate lastCalendarDay() const { return endDate(); }
    int dayCount() const;
    int weekStartDay() const;
    void setWeekStartDay(int weekStartDay);

    // Converts the range of a document that stored it as archived instants;
    // answers whether a string was missing. Safe to run more than once.
    bool fixDateBoundaries504();

    // Events ------------------------------------------------------------------

    QList<ManagedObject *> allEvents() const;
    // The stored events, without their generated occurrences.
    QList<ManagedObject *> internal_calendarEvents() const;
    void setEvents(const QList<ManagedObject *> &events);
    // Room for `count` events about to join one by one (a series' occurrences).
    // Adds events just made (a series' occurrences) together, as one change
    // of the calendar's events naming them all.
    void addNewEvents(const QList<ManagedObject *> &events);
    void addEventsObject(ManagedObject *event);
    void removeEventsObject(ManagedObject *event);
    // "CalendarEventsChangedNotification", coalesced by name and calendar on
    // the main thread: many changes in one turn give one notification. Callable from
    // any thread; nothing is posted while suppressed.
    void postCalendarEventsChangedNotification();
    void postCalendarEventsChangedNotificationOnMainThread();
    void supressEventsChangedNotifications() { m_suppressEventsChangedNotifications.raise(); }
    void unsupressEventsChangedNotifications() { m_suppressEventsChangedNotifications.lower(); }
    [[nodiscard]] NestingCounter::Scope supressingEventsChangedNotifications()
    {
        return m_suppressEventsChangedNotifications.raised();
    }
    // The set of events changed: events were set or added, or `event` removed.
    void adjustEventDates();
    void removeEventDates(ManagedObject *event);

    // The first stored event an import made with this identifier, or null.
    ManagedObject *eventWithSyncServicesID(const QString &identifier);
    // Every stored event an import made, by identifier (the first made of
    // each), in one pass: for imports that look up many identifiers.
    QHash<QString, ManagedObject *> eventsBySyncServicesID();
    // Whether a stored event with this title (case ignored) starts at the
    // beginning of the date's day.
    bool eventExitsWithTitle(const QString &title, const CalendarDate &date);
    // Whether an imported event with this span belongs in the calendar. `end`
    // may be null.
    enum class FutureStarts {
        Refused,
        Allowed,
    };
    static bool usableStartDate(const CalendarDate &start, const CalendarDate &end, FutureStarts futureStarts,
                                const Calendar &calendar);
    // The same for a calendar from `calendarStart` to `calendarEnd`, on any
    // thread: `outsideTaken` is the user's setting to import events outside
    // the calendar's dates.
    static bool usableStartDate(const CalendarDate &start, const CalendarDate &end, FutureStarts futureStarts,
                                const CalendarDate &calendarStart, const CalendarDate &calendarEnd, bool outsideTaken);

    // Per-day event lists ------------------------------------------------------

    // The all-day and timed events of the date's day, in display order.
    DayEvents eventsForDate(const CalendarDate &date);
    void invalidateEventsForDates();
    void loadEventDateMap();
    // The held per-day lists as object identifiers, for the document to save.
    QVariantMap eventDateMapForSave() const;
    void eventDateChangedNotification(const Notification &notification);
    const CalendarDayEventCache &dayEventCache() const { return m_dayEvents; }

    // Layouts -----------------------------------------------------------------

    QList<ManagedObject *> layouts() const;
    void addLayoutsObject(ManagedObject *layout);
    void removeLayoutsObject(ManagedObject *layout);
    ManagedObject *currentLayout() const;
    void setCurrentLayout(ManagedObject *layout);
    // Every grid on the pages of every layout.
    QList<ManagedObject *> grids() const;
    // The layout's default title, numbered from 2 when a layout already has it.
    QString titleForNewLayout(const CalendarLayoutServices &layout) const;
    void updateLayoutDatesForCalendarDateChange(int mode);
    // Fits the first layout of a brand-new document to its paper and shows today.
    void setupOnDocumentCreation();

    // Month and week-day names ------------------------------------------------

    // Month 1 ... 12, weekday 0 = Sunday ... 6; null when there is no such name.
    QString monthName(int month) const;
    QString weekDayName(int weekday) const;
    // Replace the names with the lists of the user settings.
    void syncMonthNames();
    // Asks first, when there are grids, whether their day names follow.
    void syncWeekDayNames();
    void addMonthNamesObject(ManagedObject *name);
    void removeMonthNamesObject(ManagedObject *name);
    void addWeekDayNamesObject(ManagedObject *name);
    void removeWeekDayNamesObject(ManagedObject *name);
    void intervalNameChanged();

    // The document ------------------------------------------------------------

    CalendarDocumentServices *document() const { return m_document; }
    void setDocument(CalendarDocumentServices *document);

    bool isEventSelected(const ManagedObject *event) const;
    bool isOnlyEventSelected(const ManagedObject *event) const;
    void selectEvent(ManagedObject *event, SelectionChange change);
    void unselectEvent(ManagedObject *event);
    bool isCalendarViewFocused() const;
    void focusUIForEvent();
    void setFontOfEvents(const QFont &font, const QList<ManagedObject *> &events);
    void setTextAlignmentOfEvents(TextAlignment alignment, const QList<ManagedObject *> &events);
    CalendarEvent *newCalendarEventForDate(const CalendarDate &date, const QString &title, MoreToCome more,
                                           NewEventOptions options);
    void copyEvents(const QList<ManagedObject *> &events, QMimeData *pasteboard);
    void cutEvents(const QList<ManagedObject *> &events, QMimeData *pasteboard);
    QList<ManagedObject *> pasteEventsOnDate(const CalendarDate &date, const QMimeData *pasteboard);
    void deleteEvents(const QList<ManagedObject *> &events);
    bool canPasteEventsFromPasteboard(const QMimeData *pasteboard) const;
    void toggleTypeOfEvents(const QList<ManagedObject *> &events);
    QImage imageNamed(const QString &name, bool *updated);
    std::shared_ptr<const PictureSource> pictureNamed(const QString &name) const;
    std::shared_ptr<const PictureSource> pictureToDraw(const QString &name, bool *updated) const;
    QString pictureProblem(const QString &name) const;
    QSizeF nativeSizeForImageNamed(const QString &name) const;
    QString addImageFile(const QString &path, QString *refusal = nullptr);
    QString addPastedImage(const QImage &image, const QString &name);

    QByteArray defaultTimedEventAppearanceData() const;
    QByteArray defaultAllDayEventAppearanceData() const;
    QByteArray defaultMiniCalendarAppearanceData() const;
    QByteArray defaultMonthGridAppearanceData() const;
    QByteArray defaultNoteAppearanceData() const;
    QByteArray defaultPictureAppearanceData() const;
    void setDefaultTimedEventAppearanceData(const QByteArray &data, AppearanceDefaultScope scope);
    void setDefaultAllDayEventAppearanceData(const QByteArray &data, AppearanceDefaultScope scope);
    void setDefaultMiniCalendarAppearanceData(const QByteArray &data, AppearanceDefaultScope scope);
    void setDefaultMonthGridAppearanceData(const QByteArray &data, AppearanceDefaultScope scope);
    void setDefaultNoteAppearanceData(const QByteArray &data, AppearanceDefaultScope scope);
    void setDefaultPictureAppearanceData(const QByteArray &data, AppearanceDefaultScope scope);

    // Pictures copied and pasted between documents (CalendarImageTransfer) ------

    void prepareForCalendarImageCopies();
    void addCalendarImageForCopy(const QString &name, const QImage &image);
    QHash<QString, QVariantMap> copiedCalendarImages() const;
    void completedCalendarImagesCopies();
    void prepareForCalendarImagePaste();
    void pasteCalendarImages(const QList<QVariantMap> &descriptions);
    QString calendarImageNameAfterPaste(const QString &oldName) const;
    void completedPasteCalendarImages();

    // Managed object hooks ----------------------------------------------------

    // Also answers "startDate" and "endDate" (CalendarDate values).
    QVariant valueForKey(const QString &key) const override;
    void awakeFromInsert() override;
    void awakeFromFetch() override;
    // Not while the calendar sets itself up.
    bool registersOwnUndo() const override;
    void didChangeValueForKey(const QString &key) override;
    void didChangeValueForKey(const QString &key, KeyChangeKind kind, const QList<ManagedObject *> &objects) override;

private:
    // The stored events whose import identifier is `wanted`, at most `limit`
    // (0: all).
    QList<ManagedObject *> eventsWithSyncServicesID(const std::function<bool(const QString &)> &wanted, int limit);
    // Done on insert and on every fetch.
    void standardSetup();
    void rebuildRuntimeDates();
    void rangeChanged();
    void calendarDurationChanged();
    void eventsChanged(KeyChangeKind kind);
    void askToSkipToNextYear(CalendarDate &start, CalendarDate &end);
    void insertFirstLayout();
    void replaceIntervalNames(const QString &relationship, const QString &entity, const QString &settingKey);
    QString intervalName(const QString &relationship, int index) const;
    QByteArray defaultAppearanceData(const QString &key) const;
    void setDefaultAppearanceData(const QByteArray &data, const QString &key, AppearanceDefaultScope scope);
    CalendarLayoutServices *currentLayoutServices() const;
    QList<CalendarLayoutServices *> layoutServices() const;

    CalendarDocumentServices *m_document = nullptr;
    CalendarDate m_startDate;
    CalendarDate m_endDate;
    bool m_inInsert = false;
    bool m_inSetStartDate = false;
    bool m_inSetEndDate = false;
    bool m_inFixDateBoundaries504 = false;
    CalendarImageTransfer m_imageTransfer{*this};
    CalendarDayEventCache m_dayEvents{*this};
    NotificationObserver m_eventDateObserver;
    NestingCounter m_suppressEventsChangedNotifications;
};
