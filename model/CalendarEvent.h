#pragma once

#include "model/Event.h"
#include "model/EventsByStartDay.h"
#include "model/OccurrenceShape.h"
#include "model/RecurrenceExpansion.h"
#include "model/SeriesEditor.h"
#include "model/SeriesSetterGuards.h"

#include <QHash>
#include <QList>

#include <optional>

class DetachedEvent;
class EventDisplayLocation;
class Recurrence;
class RecurringEvent;

// The event a user makes: the master and first occurrence of its series. It
// owns its rule and display style, generates one occurrence for each further
// day of the rule, and catalogues its occurrences and their display slots by
// day. Live (registers its own undo steps) once set up or loaded.
class CalendarEvent : public Event
{
public:
    using OccurrenceCatalog = QHash<CalendarDate, QList<Event *>>;

    CalendarEvent();
    ~CalendarEvent() override;

    int type() const override { return CalendarEventType; }

    Recurrence *recurrence() const;
    void setRecurrence(Recurrence *recurrence);
    DisplayStyle *displayStyle() const override;
    void setDisplayStyle(DisplayStyle *style) override;

    // Relationships ----------------------------------------------------------
    QList<RecurringEvent *> ovRecurringEvents() const;
    QList<Event *> internal_detachedEvents() const;
    QList<EventDisplayLocation *> internal_recurrentEventDisplayLocations() const;
    void addRecurringEventsObject(RecurringEvent *occurrence);
    // Its day becomes an exception of the rule, so it does not come back.
    void removeRecurringEventsObject(RecurringEvent *occurrence);
    void addDetachedEventsObject(Event *detached);
    void removeDetachedEventsObject(Event *detached);
    void addEventDisplaysObject(ManagedObject *display);
    void removeEventDisplaysObject(ManagedObject *display);
    void addRecurringEventDisplayLocationsObject(EventDisplayLocation *location);
    void removeRecurringEventDisplayLocationsObject(EventDisplayLocation *location);

    // The series -------------------------------------------------------------
    // Replaces every occurrence by fresh ones from the rule.
    void generateRecurringEvents();
    // What every caller uses: generation, then the catalogues.
    void generateRecurringEventsAndCatalog();
    // The same over days worked out before, where they are this series'
    // days in the calendar's range: same rule, start and range.
    void generateRecurringEventsAndCatalog(const RecurrenceExpansion::Expanded &expanded);
    void removeAllRecurringEvents();
    bool isGeneratingRecurringEvents() const { return m_generatingRecurringEvents; }

    // Rebuilds both catalogues from the relationships and tells the calendar.
    void catalogEvents();
    // How many times the catalogues were rebuilt: each rebuild reads the
    // whole series.
    int catalogueBuilds() const { return m_catalogueBuilds; }
    // While held, catalogEvents() only notes that a catalogue is due, and
    // the last holder to let go makes it once: a new event's set-up moves its
    // days several times before anything reads its catalogue. Only for
    // making an event: the catalogues lag while held.
    class [[nodiscard]] CatalogDeferral
    {
    public:
        explicit CatalogDeferral(CalendarEvent &event);
        ~CatalogDeferral();
        CatalogDeferral(const CatalogDeferral &) = delete;
        CatalogDeferral &operator=(const CatalogDeferral &) = delete;

    private:
        CalendarEvent &m_event;
    };
    CatalogDeferral deferringCatalog() { return CatalogDeferral(*this); }
    // While a DetachingBatch is held, a detachment leaves the store's
    // pending changes to the batch's end.
    bool isDetachingInBatch() const { return m_detachingBatches > 0; }
    void catalogEventsInSet(const QList<Event *> &events);
    // A copy of the catalogue with the master on its own day (unless hidden).
    OccurrenceCatalog occurencesKeyedOnDate() const;
    // Empty when nothing of the series starts that day.
    QList<Event *> occurencesStartingOnDate(const CalendarDate &date) const;
    void catalogRecurringEventDisplayLocations();
    enum class LocationLookup {
        Find,
        FindOrCreate,
    };
    // The display slot of an occurrence's day, if there is one or `lookup` makes it.
    EventDisplayLocation *recurringEventDisplayLocationForDate(const CalendarDate &day, LocationLookup lookup);

    bool hasSubevents() const;
    bool shouldUserVerifyBeforeChange() const override;
    // False when the master's own day is an exception of its repeating rule.
    bool shouldDisplay() const override;
    // The rule tells its event of each of its changes.
    void recurrenceChanged();
    void calendarDurationChanged(Calendar *calendar) override;

    // The rule as one values dictionary; setting it regenerates the series as
    // one undo step of this name.
    static constexpr const char *EditRecurrenceActionName = "CalendarEventEditRecurrenceActionName";
    QVariant recurrenceValues() const override;
    void setRecurrenceValues(const QVariant &values) override;

    // Series edits ---------------------------------------------------------------
    // A change of the start, end or title of a master with subevents asks
    // whether it is for its own first occurrence only, for the whole series,
    // or not to be made.
    void setStartTime(const CalendarDate &time) override;
    void setStartDate(const CalendarDate &date) override;
    void setStartDateAndTime(const CalendarDate &date) override;
    void setEndTime(const CalendarDate &time) override;
    void setEndDate(const CalendarDate &date) override;
    void setEndDateAndTime(const CalendarDate &date) override;
    void setTitle(const QString &title) override;
    void setTitleAttributedString(const AttributedString &title) override;
    // The master's title look also restyles every generated occurrence.
    void changeFontTo(const QFont &font) override;
    void changeColor(const QColor &color) override;
    void changeTextAlignmentTo(TextAlignment alignment) override;

    // Detaches `event` (this master or one of its generated occurrences);
    // null for an event of another series.
    DetachedEvent *makeNewDetachedEventFromEvent(Event *event, const QVariant &value, const QString &key,
                                                 DetachedEventSelection selection);
    void makeExceptonDateFromEvent(Event *event);
    // An exception that came in with an imported series.
    DetachedEvent *makeNewDetachedEventWithDict(const QVariantMap &exception);
    // Splits the series at `occurrence`; null values keep the rule.
    void makeNewCalendarEventFromRecurringEvent(RecurringEvent *occurrence, const QVariant &values,
                                                const CalendarDate &terminateDate);
    void syncRecurringEventsToStartTime();
    void syncRecurringEventsToEndDate();
    void syncRecurringEventsToTitle();

    // Overrides ----------------------------------------------------------------
    void setAllDay(bool allDay) override;
    void needsDisplay() override;
    void awakeFromInsert() override;
    void minimalSetupAfterInsert() override;
    void setupAfterInsertSpanning(const EventSpan &span) override;
    void awakeFromFetch() override;
    // Undo and redo keep no occurrences: the series is made afresh from what
    // they brought back.
    void remakeDerivedObjects() override;
    bool fixDateBoundaries504() override;
    using Event::didChangeValueForKey;
    using Event::willChangeValueForKey;
    void willChangeValueForKey(const QString &key) override;
    void didChangeValueForKey(const QString &key) override;
    void willChangeValueForKey(const QString &key, KeyChangeKind kind, const QList<ManagedObject *> &objects) override;
    void didChangeValueForKey(const QString &key, KeyChangeKind kind, const QList<ManagedObject *> &objects) override;

    // Dictionary forms and looks ---------------------------------------------------
    // Adds "entityName" so that a pasted copy is made as a stored event, and
    // the style, the rule (when it repeats) and the detached events.
    QVariantMap dictionaryRepresentation() const override;
    QVariantMap dictionaryRepOfRelationships() const override;
    // The same with the values and the look alone, what a copy of the master
    // starts from: without the rule and the detached events it costs the
    // same however many exceptions the series has.
    QVariantMap dictionaryRepresentationOfValuesAndLook() const;
    // Reads the values, style, rule and detached events, then regenerates the
    // series; live afterwards. Registers no action names of its own.
    bool setFromDictionaryRepresentation(const QVariantMap &dictionary) override;
    void setRelationshipsFromDictionaryRep(const QVariantMap &relationships) override;
    QVariantMap defaultAppearanceDictionary() const override;
    // The title's factory look, then the style's from "NewEventsColor".
    void setFactoryAppearance() override;
    void setFactoryAllDayEventAppearance();
    void setFactoryTimedEventAppearance();

    // What every occurrence of the series takes from this master.
    OccurrenceShape occurrenceShape() const;

private:
    enum class SeriesGeneration {
        Afresh,
        // Keeps the occurrences on days the series still has.
        KeepingUnchangedDays,
    };
    void generateRecurringEvents(SeriesGeneration generation,
                                 const RecurrenceExpansion::Expanded *expanded = nullptr);
    void addRecurringEventsOnDays(const QList<CalendarDate> &days);
    // Removes the occurrences on days not among `days` (and repeats of a
    // day); answers the days that have none.
    QList<CalendarDate> removeRecurringEventsOffDays(const QList<CalendarDate> &days);
    void removeRecurringEvents(const QList<ManagedObject *> &occurrences);
    void insertMissingRecurrence();
    void insertMissingDisplayStyle();
    void applyFactoryStyle();
    void readDetachedEvents(const QVariant &dictionaries);
    // The relationships of the look: the style and the picture.
    QVariantMap lookRelationships() const;
    // While undo or redo replays a step: what the occurrences copy changed,
    // so they are made again before the step ends.
    void seriesChanged();
    // The occurrences read this event's look: their observers hear of its changes.
    template<class Tell>
    void tellOccurrencesOfLook(const QString &key, Tell tell);
    void invalidateCalendarDays();
    // The last day a change of the whole series can touch.
    CalendarDate lastDayOfSeries() const;

    // What shouldDisplay() answered: every per-day pass asks each master, and
    // the answer would otherwise read its rule, another object, every time.
    // Dropped with every change of this event or of its rule.
    mutable std::optional<bool> m_shouldDisplay;
    EventsByStartDay m_occurencesKeyedOnDate;
    QHash<CalendarDate, EventDisplayLocation *> m_recurrentEventDisplayLocations;
    bool m_calendarEventInInsert = false;
    bool m_generatingRecurringEvents = false;
    bool m_inCatalogRecurringEventDisplayLocations = false;
    int m_catalogDeferrals = 0;
    bool m_catalogPending = false;
    int m_catalogueBuilds = 0;
    friend class DetachingBatch;
    int m_detachingBatches = 0;
    SeriesSetterGuards m_seriesSetterGuards;
};
