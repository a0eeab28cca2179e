#pragma once

#include "model/CopyKeyValue.h"
#include "model/DisplayStyleParent.h"
#include "model/OVManagedObject.h"
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/values/CalendarDate.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class Calendar;
class DisplayStyle;
struct EventTitleLook;
class OVManagedObjectContext;

// The base of every event of a calendar: the stored event a user makes, the
// generated occurrence of a series and the occurrence edited alone. It keeps
// zone-less start and end dates consistent (a new start day or time moves the
// end along, an end never falls before its start), tells the calendar's
// per-day lists of every date change at once, and holds the styled title and
// the look that the grids draw.
//
// An event registers undo steps of its own only while it is live
// (userVerifyBeforeChanges) and not reading a dictionary; otherwise its changes
// are left to the store context's own change tracking.
//
// Notifications name the event by its ManagedObject address.
class Event : public OVManagedObject, public DisplayStyleParent
{
public:
    enum Type {
        EventType = 0,
        CalendarEventType = 1,
        RecurringEventType = 2,
        DetachedEventType = 3,
    };

    Event();
    ~Event() override;

    virtual int type() const { return EventType; }

    Calendar *calendar() const;
    void setCalendar(Calendar *calendar);

    // Dates ------------------------------------------------------------------
    CalendarDate startDateAndTime() const;
    CalendarDate endDateAndTime() const;
    virtual void setStartDateAndTime(const CalendarDate &date);
    virtual void setEndDateAndTime(const CalendarDate &date);
    CalendarDate startDate() const { return startDateAndTime().beginningOfDay(); }
    CalendarDate startTime() const { return startDateAndTime(); }
    CalendarDate endDate() const { return endDateAndTime().endOfDay(); }
    CalendarDate endTime() const { return endDateAndTime(); }
    // The day of the argument (date setters) or its time of day (time setters)
    // replaces that of the start or end.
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
    // A "%Y%m%d" string; a null string stores no day.
    void setAllDayStartDateString(const QString &string);
    void setAllDayEndDateString(const QString &string);

    int startDateAndTimeGMTSecondsOffset() const;
    int endDateAndTimeGMTSecondsOffset() const;
    void setStartDateAndTimeGMTSecondsOffset(int offset);
    void setEndDateAndTimeGMTSecondsOffset(int offset);

    // -1 means no position: the event comes after the placed ones.
    virtual int allDayDisplayIndex() const;
    virtual void setAllDayDisplayIndex(int index);

    void updateRuntimeStartDateAndTimeFromStringProperty();
    void updateRuntimeEndDateAndTimeFromStringProperty();

    // The dates of an event just made from another (a series' occurrence):
    // stored at once, without the notices of the setters, which nothing can
    // observe yet. The end is not before the start.
    void setDatesOfNewEvent(const CalendarDate &start, const CalendarDate &end);

    // End minus start, in seconds.
    double duration() const;
    bool fallsOnDateIgnoringTime(const CalendarDate &date) const;
    bool moreThanOneDay() const;
    // Inserted and not yet set up, or reading a dictionary: the start does not
    // drag the end along and an early end is kept.
    bool isBeingCreated() const { return m_eventInInsert || m_eventInSetFromDict; }

    // Other attributes ---------------------------------------------------------
    QString note() const;
    void setNote(const QString &note);
    float height() const;
    void setHeight(float height);
    float width() const;
    void setWidth(float width);
    virtual float imageLocX() const;
    virtual void setImageLocX(float x);
    virtual float imageLocY() const;
    virtual void setImageLocY(float y);
    virtual float imageWidth() const;
    virtual void setImageWidth(float width);
    virtual float imageHeight() const;
    virtual void setImageHeight(float height);
    virtual bool shadowEnabled() const;
    virtual void setShadowEnabled(bool enabled);
    virtual float shadowBlur() const;
    virtual void setShadowBlur(float blur);
    virtual float shadowXOffset() const;
    virtual void setShadowXOffset(float offset);
    virtual float shadowYOffset() const;
    virtual void setShadowYOffset(float offset);
    // Black at 40% when nothing is stored.
    virtual QColor shadowColor() const;
    virtual void setShadowColor(const QColor &color);
    virtual QByteArray shadowColorData() const;
    virtual void setShadowColorData(const QByteArray &data);
    QString syncServicesID() const;
    void setSyncServicesID(const QString &identifier);

    QVariant valueForKey(const QString &key) const override;
    bool validateValueForKey(QVariant &value, const QString &key) override;

    // Change signalling ---------------------------------------------------------
    // Null dates are filled from the current ones.
    void postEventDateChanged(const CalendarDate &priorStartDate, const CalendarDate &newStartDate,
                              const CalendarDate &priorEndDate, const CalendarDate &newEndDate);
    void postEventDateChanged();
    void suppressEventDateChangedNotifications();
    void unsuppressEventDateChangedNotifications();

    bool userVerifyBeforeChanges() const { return m_userVerifyBeforeChanges; }
    void setUserVerifyBeforeChanges(bool verify) { m_userVerifyBeforeChanges = verify; }
    void suppressUserVerifyBeforeChanges();
    void unsuppressUserVerifyBeforeChanges();
    bool shouldSuppressUserVerifyBeforeChanges() const { return m_suppressUserVerifyBeforeChanges > 0; }
    virtual bool shouldUserVerifyBeforeChange() const;
    // Whether a day, time or title setter of this class is running on the
    // event: the setters it calls through must not ask about the change again.
    bool isInBaseSetStartTime() const { return m_inSetStartTime; }
    bool isInBaseSetStartDate() const { return m_inSetStartDate; }
    bool isInBaseSetEndTime() const { return m_inSetEndTime; }
    bool isInBaseSetEndDate() const { return m_inSetEndDate; }
    bool isInBaseSetTitle() const { return m_inSetTitle; }

    using ManagedObject::didChangeValueForKey;
    void didChangeValueForKey(const QString &key) override;

    // Queues one coalesced "EventNeedsDisplayNotification" for this turn.
    virtual void needsDisplay();
    void suppressNeedsDisplay();
    void unsuppressNeedsDisplay();
    // Around mass changes (imports, many new events): no event asks for a redraw.
    static void suppressAllEventsNeedsDisplay();
    static void unsuppressAllEventsNeedsDisplay();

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
    // A new event of the user: today, timed or all-day by the settings.
    virtual void setupAfterInsert();
    void awakeFromFetch() override;
    // Moves the whole-day dates of old documents onto day boundaries; answers
    // whether there was anything to convert.
    virtual bool fixDateBoundaries504();

    // Replaced by the kinds of event -------------------------------------------
    virtual QVariant recurrenceValues() const { return {}; }
    virtual void setRecurrenceValues(const QVariant &) {}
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
    AttributedString titleAttributedString() const;
    virtual void setTitleAttributedString(const AttributedString &title);
    QByteArray titleAttributedStringData() const;
    void setTitleAttributedStringData(const QByteArray &data);
    // Null when the event has no title.
    QString title() const;
    // Takes the calendar's default text look for the event's kind.
    virtual void setTitle(const QString &title);
    // Takes the title of `other` as stored, for an event just made from it:
    // no archiving again and no notices, which nothing can observe yet.
    void setTitleOfNewEvent(const Event &other);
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
    bool inFixDateBoundaries504() const { return m_inFixDateBoundaries504; }

private:
    struct CopyKey
    {
        QString key;
        CopyKeyKind kind;
        std::function<void(Event &, const QVariant &)> apply;
    };
    static const QList<CopyKey> &copyKeyTable();
    static QList<CopyKey> tableForKeys(const QStringList &keys);
    bool readDictionary(const QVariantMap &dictionary, const QList<CopyKey> &keys);

    // The undo rule of the event's own setters.
    bool registersOwnUndo() const;
    bool beginEventUndo(UndoManager::Action undo, const char *actionNameKey);
    UndoManager::Action undoCall(std::function<void(Event &)> call);
    template<class Value>
    void setEventAttribute(void (Event::*setter)(Value), const QString &key, const QVariant &value,
                           const char *actionNameKey)
    {
        setAttributeUndoably(setter, key, value, actionNameKey, registersOwnUndo());
    }
    // Runs `change` with `flag` set and the undo step of a day or time setter.
    void replaceDateOrTime(bool &flag, void (Event::*setter)(const CalendarDate &), const CalendarDate &old,
                           const char *actionNameKey, const std::function<void()> &change);
    float floatValue(const QString &key) const;

    CalendarDate runtimeDate(bool start) const;
    void updateRuntimeDate(bool start);
    void adoptLegacyDate(bool start);
    bool fixLegacyBoundary(bool start);
    QByteArray calendarDefaultAppearanceData() const;
    void applyTitleLook(const EventTitleLook &look);

    bool m_eventInInsert = false;
    bool m_eventInSetFromDict = false;
    bool m_setupAfterInsertDone = false;
    bool m_userVerifyBeforeChanges = false;
    qint32 m_suppressUserVerifyBeforeChanges = 0;
    bool m_inSetStartTime = false;
    bool m_inSetStartDate = false;
    bool m_inSetEndTime = false;
    bool m_inSetEndDate = false;
    bool m_inSetTitle = false;
    bool m_inSetTitleAttributedString = false;
    qint32 m_suppressNeedsDisplay = 0;
    qint32 m_suppressEventDateChangedNotifications = 0;
    bool m_inFixDateBoundaries504 = false;
    mutable CalendarDate m_runtimeStartDateAndTime;
    mutable CalendarDate m_runtimeEndDateAndTime;
    mutable std::optional<AttributedString> m_titleAttributedString;
    mutable std::optional<QColor> m_shadowColor;

    static qint32 s_suppressAllEventsNeedsDisplay;
};
