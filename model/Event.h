#pragma once

#include "model/ArchivedAttribute.h"
#include "model/Attribute.h"
#include "model/AttributeTable.h"
#include "model/ComputedAttribute.h"
#include "model/DisplayStyleParent.h"
#include "model/EventDates.h"
#include "model/EventSpan.h"
#include "model/EventTitle.h"
#include "model/OVManagedObject.h"
#include "model/TitleEditableObject.h"
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/values/CalendarDate.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class Calendar;
class DisplayStyle;
class OVManagedObjectContext;

// The base of every event of a calendar: the stored event a user makes, the
// generated occurrence of a series and the occurrence edited alone. It keeps
// zone-less start and end dates consistent (a new start day or time moves the
// end along, an end never falls before its start), tells the calendar's
// per-day lists of every date change at once, and holds the styled title and
// the look that the grids draw.
//
// The entity answers to the program's names for all of this; the work is done
// by its parts: EventDates (the dates, their notices and old documents' days),
// EventTitle (the styled title), EventDictionaryForm and EventAppearance (the
// dictionary forms and looks).
//
// An event registers undo steps of its own only while it is live
// (userVerifyBeforeChanges) and not reading a dictionary; otherwise its changes
// are left to the store context's own change tracking.
//
// Notifications name the event by its ManagedObject address.
class Event : public OVManagedObject, public DisplayStyleParent, public TitleEditableObject
{
public:
    enum Type {
        EventType = 0,
        CalendarEventType = 1,
        RecurringEventType = 2,
        DetachedEventType = 3,
    };

    // The dictionary form's rows come first, in the order it is read: the end
    // before the start, both taken as they come while the event is created.
    struct Attributes : AttributeTable
    {
        using enum AttributeUse;
        Attribute<Event, bool> allDay{this, "allDay", &Event::setAllDay, "EventAllDayActionName", Copied};
        Attribute<Event, int> allDayDisplayIndex{this, "allDayDisplayIndex", &Event::setAllDayDisplayIndex,
                                                 "EventAllDayDisplayIndexActionName", Copied | DefaultWhenNull};
        ComputedAttribute<Event, CalendarDate> endDateAndTime{this, "endDateAndTime", &Event::setEndDateAndTime,
                                                              "EventEndDateAndTimeActionName", Copied};
        Attribute<Event, int> endDateAndTimeGMTSecondsOffset{this, "endDateAndTimeGMTSecondsOffset", Copied};
        Attribute<Event, QString> searchableTitle{this, "searchableTitle", &Event::setSearchableTitle, nullptr, Copied};
        ComputedAttribute<Event, CalendarDate> startDateAndTime{this, "startDateAndTime", &Event::setStartDateAndTime,
                                                                "EventStartDateAndTimeActionName", Copied};
        Attribute<Event, int> startDateAndTimeGMTSecondsOffset{this, "startDateAndTimeGMTSecondsOffset", Copied};
        ArchivedAttribute<Event, AttributedString> titleAttributedString{
            this, "titleAttributedString", "titleAttributedStringData", &Event::setTitleAttributedString,
            "EventEditTitleActionName", Copied};
        Attribute<Event, float> imageHeight{this, "imageHeight", &Event::setImageHeight, "EventImageHeightActionName",
                                            Copied | DefaultWhenNull};
        Attribute<Event, float> imageWidth{this, "imageWidth", &Event::setImageWidth, "EventImageWidthActionName",
                                           Copied | DefaultWhenNull};
        Attribute<Event, float> imageLocX{this, "imageLocX", &Event::setImageLocX, "EventImageXLocationActionName",
                                          Copied | DefaultWhenNull};
        Attribute<Event, float> imageLocY{this, "imageLocY", &Event::setImageLocY, "EventImageYLocationActionName",
                                          Copied | DefaultWhenNull};
        Attribute<Event, float> height{this, "height", &Event::setHeight, "EventHeightActionName",
                                       Copied | Appearance | DefaultWhenNull};
        Attribute<Event, float> width{this, "width", &Event::setWidth, "EventWidthActionName",
                                      Copied | Appearance | DefaultWhenNull};
        Attribute<Event, QString> note{this, "note", &Event::setNote, "EventEditNoteActionName", Copied};
        Attribute<Event, bool> shadowEnabled{this, "shadowEnabled", &Event::setShadowEnabled, "EventShowShadowActionName",
                                             Copied | Appearance};
        ArchivedAttribute<Event, QColor> shadowColor{this, "shadowColor", "shadowColorData", &Event::setShadowColor,
                                                     "EventShadowColorActionName", Copied | Appearance,
                                                     QColor(0, 0, 0, 102)};
        Attribute<Event, float> shadowBlur{this, "shadowBlur", &Event::setShadowBlur, "EventShadowBlurActionName",
                                           Copied | Appearance | DefaultWhenNull};
        Attribute<Event, float> shadowXOffset{this, "shadowXOffset", &Event::setShadowXOffset,
                                              "EventShadowXOffsetActionName", Copied | Appearance | DefaultWhenNull};
        Attribute<Event, float> shadowYOffset{this, "shadowYOffset", &Event::setShadowYOffset,
                                              "EventShadowYOffsetActionName", Copied | Appearance | DefaultWhenNull};

        // The stored forms of the dates: what they are read from, and the days
        // the per-day fetches query.
        Attribute<Event, QString> startDateAndTimeString{this, "startDateAndTimeString"};
        Attribute<Event, QString> endDateAndTimeString{this, "endDateAndTimeString"};
        Attribute<Event, std::optional<int>> allDayStartDateInt{this, "allDayStartDateInt"};
        Attribute<Event, std::optional<int>> allDayEndDateInt{this, "allDayEndDateInt"};
        Attribute<Event, QString> syncServicesID{this, "syncServicesID"};
        // The days of documents from before the string forms, read once to convert.
        Attribute<Event, CalendarDate> allDayStartDate{this, "allDayStartDate"};
        Attribute<Event, CalendarDate> allDayEndDate{this, "allDayEndDate"};
        // Parts of the dates and the plain title, each with a setter of its own.
        ComputedAttribute<Event, CalendarDate> startDate{this, "startDate", &Event::setStartDate,
                                                         "EventStartDateActionName"};
        ComputedAttribute<Event, CalendarDate> startTime{this, "startTime", &Event::setStartTime,
                                                         "EventStartTimeActionName"};
        ComputedAttribute<Event, CalendarDate> endDate{this, "endDate", &Event::setEndDate, "EventEndDateActionName"};
        ComputedAttribute<Event, CalendarDate> endTime{this, "endTime", &Event::setEndTime, "EventEndTimeActionName"};
        ComputedAttribute<Event, QString> title{this, "title", &Event::setTitle, nullptr};
        // Always null: the one key the event list observes, told of every
        // change of the title and the dates it shows.
        ComputedAttribute<Event, QVariant> eventListRefreshProperty{this, "eventListRefreshProperty",
                                                                    &Event::setEventListRefreshProperty, nullptr};
    };
    static const Attributes &keys();

    Event();
    ~Event() override;

    virtual int type() const { return EventType; }

    Calendar *calendar() const;
    void setCalendar(Calendar *calendar);

    // Dates ------------------------------------------------------------------
    CalendarDate startDateAndTime() const { return m_dates.startDateAndTime(); }
    CalendarDate endDateAndTime() const { return m_dates.endDateAndTime(); }
    virtual void setStartDateAndTime(const CalendarDate &date);
    virtual void setEndDateAndTime(const CalendarDate &date);
    CalendarDate startDate() const { return startDateAndTime().beginningOfDay(); }
    CalendarDate startTime() const { return startDateAndTime(); }
    CalendarDate endDate() const { return endDateAndTime().endOfDay(); }
    CalendarDate endTime() const { return endDateAndTime(); }
    // The day of the argument (date setters) or its time of day (time setters)
    // replaces that of the start or end; a null date changes nothing.
    virtual void setStartDate(const CalendarDate &date);
    virtual void setStartTime(const CalendarDate &time);
    virtual void setEndDate(const CalendarDate &date);
    virtual void setEndTime(const CalendarDate &time);

    virtual bool allDay() const;
    virtual void setAllDay(bool allDay);

    // yyyymmdd of the start and end days, what the per-day fetches query; null
    // until the dates are set.
    QVariant allDayStartDateInt() const;
    QVariant allDayEndDateInt() const;
    // The day of `date`; a null date stores no day.
    void setAllDayStartDay(const CalendarDate &date);
    void setAllDayEndDay(const CalendarDate &date);

    int startDateAndTimeGMTSecondsOffset() const;
    int endDateAndTimeGMTSecondsOffset() const;
    void setStartDateAndTimeGMTSecondsOffset(int offset);
    void setEndDateAndTimeGMTSecondsOffset(int offset);

    // -1 means no position: the event comes after the placed ones.
    virtual int allDayDisplayIndex() const;
    virtual void setAllDayDisplayIndex(int index);

    void updateRuntimeStartDateAndTimeFromStringProperty() { m_dates.updateRuntimeDate(EventDates::Boundary::Start); }
    void updateRuntimeEndDateAndTimeFromStringProperty() { m_dates.updateRuntimeDate(EventDates::Boundary::End); }

    // The dates of an occurrence just made by its series (EventDates::takeWorkedOutDates()).
    void takeWorkedOutDates(const CalendarDate &start, const CalendarDate &end)
    {
        m_dates.takeWorkedOutDates(start, end);
    }

    // End minus start, in seconds.
    double duration() const { return m_dates.duration(); }
    bool fallsOnDateIgnoringTime(const CalendarDate &date) const { return m_dates.fallsOnDateIgnoringTime(date); }
    bool moreThanOneDay() const { return m_dates.moreThanOneDay(); }
    // Inserted and not yet set up, or reading a dictionary: the start does not
    // drag the end along and an early end is kept.
    bool isBeingCreated() const { return m_eventInInsert || m_eventInSetFromDict; }

    // Other attributes ---------------------------------------------------------
    QString note() const { return value(keys().note); }
    void setNote(const QString &note) { setUndoably(keys().note, note); }
    float height() const { return value(keys().height); }
    void setHeight(float height) { setUndoably(keys().height, height); }
    float width() const { return value(keys().width); }
    void setWidth(float width) { setUndoably(keys().width, width); }
    virtual float imageLocX() const { return value(keys().imageLocX); }
    virtual void setImageLocX(float x) { setUndoably(keys().imageLocX, x); }
    virtual float imageLocY() const { return value(keys().imageLocY); }
    virtual void setImageLocY(float y) { setUndoably(keys().imageLocY, y); }
    // The picture box; its picture is fitted to it again with each change.
    virtual float imageWidth() const { return value(keys().imageWidth); }
    virtual void setImageWidth(float width);
    virtual float imageHeight() const { return value(keys().imageHeight); }
    virtual void setImageHeight(float height);
    virtual bool shadowEnabled() const { return value(keys().shadowEnabled); }
    virtual void setShadowEnabled(bool enabled) { setUndoably(keys().shadowEnabled, enabled); }
    virtual float shadowBlur() const { return value(keys().shadowBlur); }
    virtual void setShadowBlur(float blur) { setUndoably(keys().shadowBlur, blur); }
    virtual float shadowXOffset() const { return value(keys().shadowXOffset); }
    virtual void setShadowXOffset(float offset) { setUndoably(keys().shadowXOffset, offset); }
    virtual float shadowYOffset() const { return value(keys().shadowYOffset); }
    virtual void setShadowYOffset(float offset) { setUndoably(keys().shadowYOffset, offset); }
    // Black at 40% when nothing is stored.
    virtual QColor shadowColor() const { return decodedValue(keys().shadowColor); }
    virtual void setShadowColor(const QColor &color) { setUndoably(keys().shadowColor, color); }
    virtual QByteArray shadowColorData() const { return archiveOrFallback(keys().shadowColor); }
    virtual void setShadowColorData(const QByteArray &data) { setValue(keys().shadowColor.stored(), data); }
    QString syncServicesID() const { return value(keys().syncServicesID); }
    void setSyncServicesID(const QString &identifier) { setValue(keys().syncServicesID, identifier); }

    QVariant valueForKey(const QString &key) const override;
    bool validateValueForKey(QVariant &value, const QString &key) override;

    // Change signalling ---------------------------------------------------------
    // Null dates are filled from the current ones.
    void postEventDateChanged(const CalendarDate &priorStartDate, const CalendarDate &newStartDate,
                              const CalendarDate &priorEndDate, const CalendarDate &newEndDate)
    {
        m_dates.postEventDateChanged(priorStartDate, newStartDate, priorEndDate, newEndDate);
    }
    void postEventDateChanged() { m_dates.postEventDateChanged({}, {}, {}, {}); }
    void suppressEventDateChangedNotifications() { m_dates.eventDateChangedSuppression().raise(); }
    void unsuppressEventDateChangedNotifications() { m_dates.eventDateChangedSuppression().lower(); }
    [[nodiscard]] NestingCounter::Scope suppressingEventDateChangedNotifications()
    {
        return m_dates.eventDateChangedSuppression().raised();
    }

    bool userVerifyBeforeChanges() const { return m_userVerifyBeforeChanges; }
    void setUserVerifyBeforeChanges(bool verify) { m_userVerifyBeforeChanges = verify; }
    void suppressUserVerifyBeforeChanges() { m_suppressUserVerifyBeforeChanges.raise(); }
    void unsuppressUserVerifyBeforeChanges() { m_suppressUserVerifyBeforeChanges.lower(); }
    [[nodiscard]] NestingCounter::Scope suppressingUserVerifyBeforeChanges()
    {
        return m_suppressUserVerifyBeforeChanges.raised();
    }
    bool shouldSuppressUserVerifyBeforeChanges() const { return m_suppressUserVerifyBeforeChanges.isRaised(); }
    virtual bool shouldUserVerifyBeforeChange() const;
    // Whether a day, time or title setter of this class is running on the
    // event: the setters it calls through must not ask about the change again.
    bool isInBaseSetStartTime() const { return m_dates.isInSetStartTime(); }
    bool isInBaseSetStartDate() const { return m_dates.isInSetStartDate(); }
    bool isInBaseSetEndTime() const { return m_dates.isInSetEndTime(); }
    bool isInBaseSetEndDate() const { return m_dates.isInSetEndDate(); }
    bool isInBaseSetTitle() const { return m_title.isInSetText(); }
    // See EventTitle::ArchiveDeferral: for making a new event only.
    EventTitle::ArchiveDeferral deferringTitleArchive() { return m_title.deferringArchive(); }

    // Only while live (userVerifyBeforeChanges) and not reading a dictionary;
    // otherwise the store's change tracking records the event's changes.
    bool registersOwnUndo() const override;
    using ManagedObject::didChangeValueForKey;
    using ManagedObject::willChangeValueForKey;
    void willChangeValueForKey(const QString &key) override;
    void didChangeValueForKey(const QString &key) override;
    // Only tells the observers of "eventListRefreshProperty"; it holds nothing.
    void setEventListRefreshProperty(const QVariant &);
    // For making a new event only: while one lives, the event's changes of
    // what the event list shows tell the list's observers nothing, and its
    // end tells them once. Setting a new event up changes those keys
    // twenty-odd times, and the list follows every event in the store.
    class [[nodiscard]] ListRefreshDeferral
    {
    public:
        explicit ListRefreshDeferral(Event &event);
        ~ListRefreshDeferral();
        ListRefreshDeferral(const ListRefreshDeferral &) = delete;
        ListRefreshDeferral &operator=(const ListRefreshDeferral &) = delete;

        // Defers the notice of a change of `event` to the end of the
        // deferral that holds it; false where none does.
        static bool deferNotice(const Event &event);

    private:
        Event &m_event;
        ListRefreshDeferral *m_outer;
        bool m_pending = false;
        // Events are made on one thread at a time, one inside another at most.
        static thread_local ListRefreshDeferral *t_innermost;
    };
    ListRefreshDeferral deferringListRefresh() { return ListRefreshDeferral(*this); }

    // Queues one coalesced "EventNeedsDisplayNotification" for this turn.
    virtual void needsDisplay();
    void suppressNeedsDisplay() { m_suppressNeedsDisplay.raise(); }
    void unsuppressNeedsDisplay() { m_suppressNeedsDisplay.lower(); }
    // Around mass changes (imports, many new events): no event asks for a redraw.
    static void suppressAllEventsNeedsDisplay() { s_suppressAllEventsNeedsDisplay.raise(); }
    static void unsuppressAllEventsNeedsDisplay() { s_suppressAllEventsNeedsDisplay.lower(); }
    [[nodiscard]] static NestingCounter::Scope suppressingAllEventsNeedsDisplay()
    {
        return s_suppressAllEventsNeedsDisplay.raised();
    }

    // Ordering: negative, 0 or positive ----------------------------------------
    int compareByTitle(const Event &other) const;
    int compareByStartDateAndTime(const Event &other) const;
    int compareByStartDate(const Event &other) const;
    int compareByStartTime(const Event &other) const;
    int compareAllDayDisplayIndex(const Event &other) const;

    // Life cycle ---------------------------------------------------------------
    void awakeFromInsert() override;
    // Links the event to its context's root calendar; for events whose values
    // come from elsewhere (copies, pasted events, occurrences).
    virtual void minimalSetupAfterInsert();
    // A new event of the user: now, timed or all-day by the settings.
    void setupAfterInsert();
    // The same at `moment` instead of now: an event made for a given day is
    // set up on it, rather than set up today and then moved.
    void setupAfterInsertAt(const CalendarDate &moment);
    // The span a new event takes at `moment`: an hour from it, or its whole
    // day, by the settings (the option key held asks for the other).
    static EventSpan newEventSpanAt(const CalendarDate &moment);
    // A new event of the user over `span`: an event whose dates are known
    // (an imported one) takes them at once instead of being moved there.
    virtual void setupAfterInsertSpanning(const EventSpan &span);
    void awakeFromFetch() override;
    // Moves the whole-day dates of old documents onto day boundaries; answers
    // whether there was anything to convert.
    virtual bool fixDateBoundaries504();

    // Replaced by the kinds of event -------------------------------------------
    virtual QVariant recurrenceValues() const { return {}; }
    virtual void setRecurrenceValues(const QVariant &) {}
    // The start or end the event works out rather than holds, before it
    // becomes a stored string; none when the event holds the string or has
    // nothing to work it out from.
    virtual std::optional<CalendarDate> workedOutDate(EventDates::Boundary) const { return std::nullopt; }
    // The root calendar's range changed.
    virtual void calendarDurationChanged(Calendar *) {}
    // Whether the per-day lists show the event; a series master hides itself
    // while its own day is an exception of its rule.
    virtual bool shouldDisplay() const { return true; }
    virtual DisplayStyle *displayStyle() const { return nullptr; }
    virtual void setDisplayStyle(DisplayStyle *) {}
    virtual void setImage(ManagedObject *) {}

    // Title ------------------------------------------------------------------------
    // Empty when the event has no title.
    AttributedString titleAttributedString() const override;
    void setTitleAttributedString(const AttributedString &title) override;
    QByteArray titleAttributedStringData() const;
    void setTitleAttributedStringData(const QByteArray &data);
    // Null when the event has no title.
    QString title() const;
    // Takes the calendar's default text look for the event's kind.
    virtual void setTitle(const QString &title);
    // For an event just made that borrows its title from `lender`: takes the
    // lender's decoded title, without decoding or notices.
    void shareLentTitle(const Event &lender);
    QString searchableTitle() const;
    void setSearchableTitle(const QString &title);
    // "New Event", else "New Event 2", "New Event 3", ...: the first name no
    // event of the context has, compared without regard to case.
    void setupNewEventName();

    // Of the first character; nothing for an empty title.
    std::optional<QFont> font() const;
    std::optional<QColor> color() const;
    TextAlignment textAlignment() const;
    virtual void changeFontTo(const QFont &font);
    virtual void changeColor(const QColor &color);
    virtual void changeTextAlignmentTo(TextAlignment alignment);

    // Picture box and frame ----------------------------------------------------------
    // The display style's picture (a "CalendarImage"), if any.
    virtual ManagedObject *image() const;
    bool hasImage() const { return image() != nullptr; }
    QSizeF imageDrawSize() const { return QSizeF(imageWidth(), imageHeight()); }
    // The event's title shows the document's picture `name` (none for the
    // empty name), on the display style the event is given when it has none.
    // An event with no room for a picture gets a box in the picture's
    // proportions, DefaultPictureBoxHeight tall, or the picture stays unseen.
    void setPictureName(const QString &name);
    // The picture file at `path`, added to the document, through setPictureName.
    void changePicture(const QString &path);
    static constexpr float DefaultPictureBoxHeight = 36.0f;
    void imageNeedsDisplay() { needsDisplay(); }
    bool isFramed() const;

    bool displayStyleCanEditDayNumber(DisplayStyle *) override { return false; }
    bool displayStyleCanEditImage(DisplayStyle *) override { return false; }
    bool displayStyleFrameCanBeNonRectangular(DisplayStyle *) override { return false; }
    void displayStyleNeedsDisplay(DisplayStyle *) override { needsDisplay(); }
    void displayStyleNeedsUIUpdate(DisplayStyle *) override {}
    void displayStyleEventListNeedsRefresh() override;

    // Dictionary forms ---------------------------------------------------------------
    static const QStringList &copyKeys();
    static const QStringList &appearanceCopyKeys();
    // {"internal": the copy keys' values (null when missing), "relationships": ...}.
    virtual QVariantMap dictionaryRepresentation() const;
    virtual QVariantMap dictionaryRepOfRelationships() const { return {}; }
    // Takes the values of the copy keys, as one undo step. Keys outside the
    // copy keys are ignored, a value of the wrong type is skipped, and a
    // dictionary naming an entity that is no event is refused (false, nothing
    // changed).
    virtual bool setFromDictionaryRepresentation(const QVariantMap &dictionary);
    virtual void setRelationshipsFromDictionaryRep(const QVariantMap &) {}
    // Inserts the event entity that a pasted dictionary names ("CalendarEvent"
    // or "DetachedEvent") and fills it; null for any other entity name.
    static Event *insertFromDictionaryRepresentation(const QVariantMap &dictionary, OVManagedObjectContext *context);

    // {"internal": the appearance keys' values, "textFont": the title's look}.
    virtual QVariantMap defaultAppearanceDictionary() const;
    // Reads only the appearance keys, then the title's text look.
    bool setAppearanceFromDictionaryRepresentation(const QVariantMap &appearance);
    virtual void setFactoryAppearance();
    void restoreToDefaultAppearance();
    void setupAppearanceAfterInsert();

protected:
    bool setupAfterInsertDone() const { return m_setupAfterInsertDone; }
    bool eventInSetFromDict() const { return m_eventInSetFromDict; }
    bool inFixDateBoundaries504() const { return m_dates.isFixingDateBoundaries504(); }

private:
    // They set the event's values as one reading of a dictionary.
    friend class EventAppearance;
    friend class EventDictionaryForm;
    // An occurrence's title shares its master's decoded form.
    friend class EventTitle;

    // Whether a change of `key` changes what the event list shows of the event.
    static bool affectsEventListRefresh(const QString &key);
    // Redraws, and refreshes what is cached of the stored forms after a change
    // that did not come through the setters.
    void followChange(const QString &key);
    // The picture placed anew in the box as it now is.
    void fitPictureToBox();

    bool m_eventInInsert = false;
    bool m_eventInSetFromDict = false;
    bool m_setupAfterInsertDone = false;
    bool m_userVerifyBeforeChanges = false;
    NestingCounter m_suppressUserVerifyBeforeChanges;
    NestingCounter m_suppressNeedsDisplay;
    EventDates m_dates{*this};
    EventTitle m_title{*this};

    static NestingCounter s_suppressAllEventsNeedsDisplay;
};
