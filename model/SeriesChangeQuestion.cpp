/*
 * Decides what happens when the start, end, title or rule of a repeating event is about to change:
 * apply it plainly, ask the user, or drop it. A table holds one row per field, telling how to
 * compare the value, show it and name it, and the two change functions run the same sequence over
 * that row. They let nested setter calls through, raise a guard, skip the question where nothing
 * needs asking, and otherwise act on the answer through SeriesEditor inside one undo step. Values
 * travel as QVariant and are unpacked here. The guards belong to the caller and are shared by its
 * setters, so a setter that re-enters itself stops at its own raised guard.
 */
#include "model/SeriesChangeQuestion.h"

#include "model/AttributeRow.h"
#include "model/CalendarEvent.h"
#include "model/EventTitleLook.h"
#include "model/ModelConstants.h"
#include "model/RecurringEvent.h"
#include "model/SeriesEditor.h"
#include "model/TitleAlignmentNames.h"
#include "model/UndoableChange.h"
#include "platform/prompt/Prompter.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"
#include "platform/values/ShortTimeFormats.h"

#include <QDateTime>
#include <QLocale>

#include <memory>

namespace {

// A variant that holds no CalendarDate comes out as a default-made one, which the null checks
// below are there to catch.
CalendarDate dateOf(const QVariant &value)
{
    return value.value<CalendarDate>();
}

AttributedString attributedTitleOf(const QVariant &value)
{
    // No title is an empty one.
    const AttributedString title = value.value<AttributedString>();
    // The test is for a null string, so a title that is empty but set passes through as it is,
    // with its attributes.
    return title.string().isNull() ? AttributedString(QStringLiteral("")) : title;
}

QString dateText(const CalendarDate &date, bool withDate, bool withTime)
{
    // Stops before the calendar fields are read; the question then shows an empty text in place of
    // a date.
    if (date.isNull())
        return {};
    const QLocale locale;
    const QDate day(date.yearOfCommonEra(), date.monthOfYear(), date.dayOfMonth());
    // QTime counts in milliseconds: 09:30 is second 34200 of the day, so 34200000 is passed.
    const QTime time = QTime::fromMSecsSinceStartOfDay(date.secondOfDay() * 1000);
    if (withDate && withTime)
        return locale.toString(QDateTime(day, time), shortDateTimeFormat(locale));
    return withDate ? locale.toString(day, QLocale::ShortFormat) : locale.toString(time, shortTimeFormat(locale));
}

// What one setter compares, shows and calls.
struct FieldRow
{
    SeriesField field;
    // Serves three ends: finding the field from a key, posting change notifications, and looking
    // up the undo step's name.
    QString key;
    // Appended to "CalendarEvent" or "RecurringEvent".
    const char *messageName;
    // Compares just the part its setter changes. For startTime, a value of 3 May 09:00 equals a
    // start of 1 May 09:00, so no question is asked.
    bool (*unchanged)(const Event &, const QVariant &);
    QString (*valueText)(const QVariant &);
    // The base setters that work through this one: it must not ask again.
    bool (*runsInsideBaseSetter)(const Event &);
};

// For the fields that no other base setter goes through, so each call of theirs counts as coming
// from outside.
bool never(const Event &)
{
    return false;
}

// The enum's number is the index into the table, so the rows must stand in the order of
// SeriesField. A field added to the enum needs its row at the same position, or later fields read
// their neighbour's row.
const FieldRow &rowFor(SeriesField field)
{
    static const FieldRow rows[] = {
        {SeriesField::StartTime, QStringLiteral("startTime"), "ChangedStartTimeMsg",
         [](const Event &e, const QVariant &v) { return e.startTime().isEqualToIgnoringDate(dateOf(v)); },
         [](const QVariant &v) { return dateText(dateOf(v), false, true); }, never},
        {SeriesField::StartDate, QStringLiteral("startDate"), "ChangedStartDateMsg",
         [](const Event &e, const QVariant &v) { return e.startDate().isEqualToIgnoringTime(dateOf(v)); },
         [](const QVariant &v) { return dateText(dateOf(v), true, false); }, never},
        {SeriesField::StartDateAndTime, QStringLiteral("startDateAndTime"), "ChangedStartDateAndTimeMsg",
         [](const Event &e, const QVariant &v) { return e.startDateAndTime() == dateOf(v); },
         [](const QVariant &v) { return dateText(dateOf(v), true, true); },
         [](const Event &e) { return e.isInBaseSetStartTime() || e.isInBaseSetStartDate(); }},
        {SeriesField::EndTime, QStringLiteral("endTime"), "ChangedEndTimeMsg",
         [](const Event &e, const QVariant &v) { return e.endTime().isEqualToIgnoringDate(dateOf(v)); },
         [](const QVariant &v) { return dateText(dateOf(v), false, true); }, never},
        {SeriesField::EndDate, QStringLiteral("endDate"), "ChangedEndDateMsg",
         [](const Event &e, const QVariant &v) { return e.endDate().isEqualToIgnoringTime(dateOf(v)); },
         [](const QVariant &v) { return dateText(dateOf(v), true, false); }, never},
        {SeriesField::EndDateAndTime, QStringLiteral("endDateAndTime"), "ChangedEndDateAndTimeMsg",
         [](const Event &e, const QVariant &v) { return e.endDateAndTime() == dateOf(v); },
         [](const QVariant &v) { return dateText(dateOf(v), true, true); },
         [](const Event &e) {
             // Both start setters are listed beside the end ones: a change of the start can reach
             // the end through this setter, and the question was already settled for the outer
             // call.
             return e.isInBaseSetStartTime() || e.isInBaseSetStartDate() || e.isInBaseSetEndTime() || e.isInBaseSetEndDate();
         }},
        {SeriesField::Title, QStringLiteral("title"), "ChangedTitleMsg",
         [](const Event &e, const QVariant &v) { return e.title() == v.toString(); },
         [](const QVariant &v) { return v.toString(); }, never},
        {SeriesField::TitleAttributedString, QStringLiteral("titleAttributedString"), "ChangedTitleMsg",
         [](const Event &e, const QVariant &v) { return e.titleAttributedString() == attributedTitleOf(v); },
         [](const QVariant &v) { return attributedTitleOf(v).string(); },
         [](const Event &e) { return e.isInBaseSetTitle(); }},
    };
    return rows[int(field)];
}

// A day or time setter given no date changes nothing; there is nothing to ask.
bool isNoDayOrTime(SeriesField field, const QVariant &value)
{
    switch (field) {
    case SeriesField::StartTime:
    case SeriesField::StartDate:
    case SeriesField::EndTime:
    case SeriesField::EndDate:
        return dateOf(value).isNull();
    // The combined fields and the titles go on even when empty, since an empty title is a change
    // like another.
    default:
        return false;
    }
}

// An event outside a context, or in one without an undo manager, counts as not undoing.
bool isUndoingOrRedoing(const Event &event)
{
    const ManagedObjectContext *context = event.managedObjectContext();
    const UndoManager *manager = context ? context->undoManager() : nullptr;
    return manager && (manager->isUndoing() || manager->isRedoing());
}

// Raises the setter's guard and, while undoing or redoing, the event's verify
// suppression, for the length of one setter call; every way out lowers both.
// It also keeps the event alive: the answer may delete it from its store.
class GuardedChange
{
public:
    // Notes at entry whether this call is the outermost one for its field and whether an undo or
    // redo is running. The destructor relies on these two notes, not on the state at the end, so
    // what was raised is exactly what is lowered.
    GuardedChange(Event &event, SeriesSetterGuards &guards, SeriesField field)
        : m_event(std::static_pointer_cast<Event>(event.shared_from_this()))
        , m_guards(guards)
        , m_field(field)
        , m_entered(!guards.isRaised(field))
        , m_undoing(m_entered && isUndoingOrRedoing(event))
    {
        // The field's setter is already running further up the stack. Nothing is raised, and the
        // outer call stays the owner of the guard.
        if (!m_entered)
            return;
        m_guards.raise(m_field);
        if (m_undoing)
            m_event->suppressUserVerifyBeforeChanges();
    }
    ~GuardedChange()
    {
        // Lowering here would open the guard while the outer call is still at work.
        if (!m_entered)
            return;
        if (m_undoing)
            m_event->unsuppressUserVerifyBeforeChanges();
        m_guards.lower(m_field);
    }
    // A copy would lower the guard and the suppression a second time.
    GuardedChange(const GuardedChange &) = delete;
    GuardedChange &operator=(const GuardedChange &) = delete;

    // Callers must return at once on false, leaving the value to the outer call.
    bool entered() const { return m_entered; }

private:
    // Released after the destructor's body has run, so guards that are a member of the event still
    // exist when they are lowered.
    std::shared_ptr<Event> m_event;
    SeriesSetterGuards &m_guards;
    SeriesField m_field;
    // Must stay declared before m_undoing: members are initialized in declaration order, and
    // m_undoing is worked out from this one.
    bool m_entered;
    bool m_undoing;
};

// AllEvents means the whole series when asked on the master, but this and the later occurrences
// when asked on an occurrence.
enum class Answer {
    OnlyThisEvent,
    AllEvents,
    Cancel,
};

// What the question names: the field and its new value, or for a title
// whose words stay, the part of its look that changes.
struct Change
{
    const char *messageName;
    QString valueText;
};

// Names one difference, the first found in the order words, alignment, font, colour. A title that
// turns both centred and red is described by its alignment alone.
Change changeOf(const Event &event, const FieldRow &row, const QVariant &value)
{
    const Change asTheRowSays{row.messageName, row.valueText(value)};
    if (row.field != SeriesField::TitleAttributedString)
        return asTheRowSays;
    const AttributedString now = event.titleAttributedString();
    const AttributedString next = attributedTitleOf(value);
    if (next.string() != now.string())
        return asTheRowSays;
    const TextAlignment alignment = EventTitleLook::paragraphStyleAtStart(next).alignment;
    if (alignment != EventTitleLook::paragraphStyleAtStart(now).alignment) {
        // An alignment without an entry in the table falls through to the font and colour checks.
        for (const TitleAlignmentName &name : TitleAlignmentNames)
            if (name.alignment == alignment)
                return {"ChangedTitleAlignmentMsg", localizedString(QLatin1String(name.titleKey), OVStringsTable)};
    }
    const EventTitleLook before = EventTitleLook::ofTitle(now);
    const EventTitleLook after = EventTitleLook::ofTitle(next);
    // A font that was taken away has no name to show, so it is left to the checks that follow. The
    // size is written in the user's locale, such as 12.5 or 12,5.
    if (after.font && after.font != before.font)
        return {"ChangedTitleFontMsg",
                QStringLiteral("%1 %2").arg(after.font->family(), QLocale().toString(after.font->pointSizeF()))};
    if (after.color && after.color != before.color)
        return {"ChangedTitleColorMsg", after.color->name()};
    // Reached when the words stay and no nameable part changed, for instance when a colour was
    // removed.
    return {"ChangedTitleLookMsg", next.string()};
}

Answer ask(const Event &event, const FieldRow &row, const char *kind, const QString &allButtonKey,
           const QVariant &value)
{
    AlertRequest alert;
    alert.messageText = localizedString(QStringLiteral("GenericEventChangedTitle"), OVStringsTable);
    const Change change = changeOf(event, row, value);
    // The kind and the row's name are joined: "RecurringEvent" and "ChangedStartTimeMsg" give
    // "RecurringEventChangedStartTimeMsg". A new field therefore needs a string for both kinds.
    const QString messageKey = QLatin1StringView(kind) + QLatin1StringView(change.messageName);
    alert.informativeText = stringWithFormat(localizedString(messageKey, OVStringsTable), {change.valueText});
    // The order is tied to the switch below, which reads the answers by position.
    alert.buttons = {localizedString(QStringLiteral("OnlyThisEvent"), OVStringsTable),
                     localizedString(allButtonKey, OVStringsTable), localizedString(QStringLiteral("Cancel"), OVStringsTable)};
    switch (Prompter::current().runAlert(alert)) {
    case AlertAnswer::First:
        return Answer::OnlyThisEvent;
    case AlertAnswer::Second:
        return Answer::AllEvents;
    case AlertAnswer::Third:
        break;
    }
    return Answer::Cancel;
}

// What an answer changes (a detached copy, an exception, a split, the
// series) is one step, named as the event's own setter of the field names
// its steps.
const char *stepName(SeriesField field)
{
    const Event::Attributes &keys = Event::keys();
    // The plain title borrows the row of the attributed one, so both ways of setting a title give
    // the step the same name. Without a row the name is null.
    const AttributeRow *row =
        keys.row(field == SeriesField::Title ? keys.titleAttributedString.name() : rowFor(field).key);
    return row ? row->undoActionName() : nullptr;
}

// Bound views read the unchanged value again.
void repostUnchanged(Event &event, const QString &key)
{
    event.willChangeValueForKey(key);
    event.didChangeValueForKey(key);
}

// The rest of the series follows a change the master has just made.
void carryMasterChangeToSeries(CalendarEvent &master, SeriesField field, const CalendarDate &priorStart)
{
    switch (field) {
    case SeriesField::StartTime:
        SeriesEditor::syncRecurringEventsToStartTime(master);
        break;
    case SeriesField::StartDate:
        master.generateRecurringEventsAndCatalog();
        break;
    // From 3 May 09:00 to 3 May 10:00 the occurrences are synced; from 3 May to 5 May they are
    // generated again. An all-day master takes the second way even on the same day.
    case SeriesField::StartDateAndTime:
        // A new time on the same day moves every occurrence's time; a new day
        // moves the series.
        if (!master.allDay() && priorStart.isEqualToIgnoringTime(master.startDateAndTime()))
            SeriesEditor::syncRecurringEventsToStartTime(master);
        else
            master.generateRecurringEventsAndCatalog();
        break;
    case SeriesField::EndTime:
    case SeriesField::EndDate:
    case SeriesField::EndDateAndTime:
        // A new end reaches the occurrences as a length, so each keeps its own start.
        SeriesEditor::syncRecurringEventsToEndDate(master);
        break;
    case SeriesField::Title:
    case SeriesField::TitleAttributedString:
        SeriesEditor::syncRecurringEventsToTitle(master);
        break;
    }
}

} // namespace

// The qualified calls bypass virtual dispatch. A plain call would land in the override that hands
// its value to this class, and the raised guard would then swallow the change. Setters called from
// within the base ones still dispatch virtually, which is why rows know which base setters they
// can run inside.
void SeriesChangeQuestion::applyBaseSetter(Event &event, SeriesField field, const QVariant &value)
{
    switch (field) {
    case SeriesField::StartTime:
        event.Event::setStartTime(dateOf(value));
        break;
    case SeriesField::StartDate:
        event.Event::setStartDate(dateOf(value));
        break;
    case SeriesField::StartDateAndTime:
        event.Event::setStartDateAndTime(dateOf(value));
        break;
    case SeriesField::EndTime:
        event.Event::setEndTime(dateOf(value));
        break;
    case SeriesField::EndDate:
        event.Event::setEndDate(dateOf(value));
        break;
    case SeriesField::EndDateAndTime:
        event.Event::setEndDateAndTime(dateOf(value));
        break;
    case SeriesField::Title:
        event.Event::setTitle(value.toString());
        break;
    case SeriesField::TitleAttributedString:
        event.Event::setTitleAttributedString(attributedTitleOf(value));
        break;
    }
}

bool SeriesChangeQuestion::fieldForKey(const QString &key, SeriesField *field)
{
    // The loop's end relies on TitleAttributedString being the last field of the enum. On false
    // the caller's field is left untouched.
    for (int index = 0; index <= int(SeriesField::TitleAttributedString); ++index) {
        if (rowFor(SeriesField(index)).key == key) {
            *field = SeriesField(index);
            return true;
        }
    }
    return false;
}

QString SeriesChangeQuestion::keyForField(SeriesField field)
{
    return rowFor(field).key;
}

void SeriesChangeQuestion::changeMaster(CalendarEvent &master, SeriesField field, const QVariant &value,
                                        SeriesSetterGuards &guards)
{
    if (isNoDayOrTime(field, value))
        return;
    const FieldRow &row = rowFor(field);
    // Comes before the guard: an inner call finishes the outer setter's work and must neither ask
    // nor be stopped.
    if (row.runsInsideBaseSetter(master)) {
        applyBaseSetter(master, field, value);
        return;
    }
    const GuardedChange change(master, guards, field);
    if (!change.entered())
        return;
    // Without a question the value goes to the master and its catalog alone; this branch does not
    // touch the occurrences.
    if (!master.shouldUserVerifyBeforeChange() || row.unchanged(master, value)) {
        applyBaseSetter(master, field, value);
        master.catalogEvents();
        return;
    }
    // Read before the setter overwrites it, since it decides later between syncing and
    // regenerating.
    const CalendarDate priorStart = master.startDateAndTime();
    switch (ask(master, row, "CalendarEvent", QStringLiteral("All"), value)) {
    case Answer::OnlyThisEvent:
        // The master stands for its own first day here, so it is passed both as the series and as
        // the event to detach. Its own value stays as it was.
        UndoableChange::trackedAsOneStep(master, stepName(field), [&] {
            SeriesEditor::makeNewDetachedEventFromEvent(master, master, value, row.key,
                                                        DetachedEventSelection::SelectDetachedEvent);
        });
        break;
    case Answer::AllEvents:
        UndoableChange::trackedAsOneStep(master, stepName(field), [&] {
            applyBaseSetter(master, field, value);
            carryMasterChangeToSeries(master, field, priorStart);
        });
        break;
    case Answer::Cancel:
        repostUnchanged(master, row.key);
        break;
    }
}

// Follows the same path as changeMaster, with two differences: a move before the series' first day
// is handed to the master, and the second answer splits the series instead of changing all of it.
void SeriesChangeQuestion::changeOccurrence(RecurringEvent &occurrence, SeriesField field, const QVariant &value,
                                            SeriesSetterGuards &guards)
{
    if (isNoDayOrTime(field, value))
        return;
    const FieldRow &row = rowFor(field);
    if (row.runsInsideBaseSetter(occurrence)) {
        applyBaseSetter(occurrence, field, value);
        return;
    }
    const GuardedChange change(occurrence, guards, field);
    if (!change.entered())
        return;
    CalendarEvent *master = occurrence.parentEvent();
    // In a series starting 10 May, an occurrence moved to 8 May ends up here; one moved to 10 May
    // goes on to its own question, because the comparison ignores the time and is strict.
    if (master && occurrence.shouldUserVerifyBeforeChange() && field == SeriesField::StartDateAndTime
        && dateOf(value).isLessThanIgnoringTime(master->startDate())) {
        // Before the series' first day: the whole series moves, which is the
        // master's question.
        master->setStartDateAndTime(dateOf(value));
        // The occurrence may have been replaced while the master changed; the guard object keeps
        // it alive for this call.
        repostUnchanged(occurrence, row.key);
        return;
    }
    // An occurrence without a master has no series to ask about and takes the value like a single
    // event.
    if (!master || !occurrence.shouldUserVerifyBeforeChange() || row.unchanged(occurrence, value)) {
        applyBaseSetter(occurrence, field, value);
        return;
    }
    switch (ask(occurrence, row, "RecurringEvent", QStringLiteral("AllFutureEvents"), value)) {
    case Answer::OnlyThisEvent:
        // The step is tracked on the master because detaching deletes the occurrence.
        UndoableChange::trackedAsOneStep(*master, stepName(field), [&] {
            if (field == SeriesField::StartDate) {
                // The detached occurrence keeps the series' time on its new day.
                const CalendarDate moved =
                    CalendarDate::fromDayNumber(dateOf(value).dayNumber(), master->startDateAndTime().secondOfDay());
                // The value now carries a time as well, so it goes under the combined key: 20 May
                // in a 14:00 series becomes 20 May 14:00.
                SeriesEditor::makeNewDetachedEventFromEvent(*master, occurrence, QVariant::fromValue(moved),
                                                            keyForField(SeriesField::StartDateAndTime),
                                                            DetachedEventSelection::SelectDetachedEvent);
            } else {
                SeriesEditor::makeNewDetachedEventFromEvent(*master, occurrence, value, row.key,
                                                            DetachedEventSelection::SelectDetachedEvent);
            }
        });
        break;
    case Answer::AllEvents:
        UndoableChange::trackedAsOneStep(*master, stepName(field), [&] {
            // Taken before the setter can move the start. When the occurrence of 17 May is moved
            // to 19 May, the old series must still end before 17 May.
            const CalendarDate splitDay = occurrence.startDate();
            // The changed occurrence is the model for the new series, which copies its start, end
            // and title.
            applyBaseSetter(occurrence, field, value);
            SeriesEditor::makeNewCalendarEventFromRecurringEvent(*master, occurrence, std::nullopt, splitDay);
        });
        break;
    case Answer::Cancel:
        repostUnchanged(occurrence, row.key);
        break;
    }
}

void SeriesChangeQuestion::changeOccurrenceRule(RecurringEvent &occurrence, const QVariantMap &values)
{
    CalendarEvent *master = occurrence.parentEvent();
    // Choosing the rule the series already has asks nothing.
    if (!master || occurrence.recurrenceValues().toMap() == values)
        return;
    AlertRequest alert;
    alert.messageText = localizedString(QStringLiteral("ChangingRecurrenceTitle"), OVStringsTable);
    alert.informativeText = localizedString(QStringLiteral("ChangingRecurrenceMsg"), OVStringsTable);
    alert.buttons = {localizedString(QStringLiteral("Change"), OVStringsTable),
                     localizedString(QStringLiteral("Cancel"), OVStringsTable)};
    if (Prompter::current().runAlert(alert) != AlertAnswer::First)
        return;
    // Named as a new rule of the whole series is.
    UndoableChange::trackedAsOneStep(*master, CalendarEvent::EditRecurrenceActionName, [&] {
        // The empty date makes the split fall on the occurrence's own day, which has not moved
        // here.
        SeriesEditor::makeNewCalendarEventFromRecurringEvent(*master, occurrence, values, {});
    });
}
