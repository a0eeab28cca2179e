/*
 * Applies one change to a mixed selection of events. A Kind pairs the change, held as a function,
 * with the text keys of its question, and apply runs it. apply either hands a lone event straight
 * to the change, or first reduces the selection to distinct calendar events and detached
 * occurrences, asks at most once, and changes them inside a single undo step.
 */
#include "document/EventBulkChange.h"

#include "elements/items/UndoableEdit.h"
#include "model/CalendarEvent.h"
#include "model/DetachedEvent.h"
#include "model/ModelConstants.h"
#include "model/Recurrence.h"
#include "model/RecurringEvent.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"

namespace {

bool repeats(const CalendarEvent &event)
{
    const Recurrence *rule = event.recurrence();
    return rule && rule->recurs();
}

bool userGoesOn(const EventBulkChange::Kind &kind)
{
    AlertRequest alert;
    alert.messageText = localizedString(QLatin1String(kind.titleKey), OVStringsTable);
    alert.informativeText = localizedString(QLatin1String(kind.messageKey), OVStringsTable);
    alert.buttons = {localizedString(QStringLiteral("OK"), OVStringsTable),
                     localizedString(QStringLiteral("Cancel"), OVStringsTable)};
    return Prompter::current().runAlert(alert) == AlertAnswer::First;
}

// Each change names its own undo step; the font's is the one they once all shared.
const char *actionNameKey(const EventBulkChange::Kind &kind)
{
    // The title key doubles as the identity of the kind. A kind with a title not listed here falls
    // through to the font's action name, so a new kind needs its own branch.
    const QLatin1String question(kind.titleKey);
    if (question == QLatin1String("ToggleTypeOfRecurringEventsTitle"))
        return "ToggleEventTypesActionName";
    if (question == QLatin1String("ChangingTextAlignmentOfRecurringEventsTitle"))
        return "ChangeTextAlignmentActionName";
    if (question == QLatin1String("ChangingColorOfRecurringEventsTitle"))
        return "ChangeColorActionName";
    return "ChangeFontActionName";
}

} // namespace

// Each event flips its own state, so a mixed selection swaps rather than becoming uniform.
const EventBulkChange::Kind EventBulkChange::ToggleType{[](Event &event) { event.setAllDay(!event.allDay()); },
                                                        "ToggleTypeOfRecurringEventsTitle",
                                                        "ToggleTypeOfRecurringEventsMsg"};

EventBulkChange::Kind EventBulkChange::setFont(const QFont &font)
{
    // The font is captured by value, so the Kind stays usable after the caller's font is gone.
    return {[font](Event &event) { event.changeFontTo(font); }, "ChangingFontOfRecurringEventsTitle",
            "ChangingFontOfRecurringEventsMsg"};
}

EventBulkChange::Kind EventBulkChange::setTextAlignment(TextAlignment alignment)
{
    return {[alignment](Event &event) { event.changeTextAlignmentTo(alignment); },
            "ChangingTextAlignmentOfRecurringEventsTitle", "ChangingTextAlignmentOfRecurringEventsMsg"};
}

EventBulkChange::Kind EventBulkChange::setColor(const QColor &color)
{
    return {[color](Event &event) { event.changeColor(color); }, "ChangingColorOfRecurringEventsTitle",
            "ChangingColorOfRecurringEventsMsg"};
}

void EventBulkChange::apply(const Kind &kind, const QList<ManagedObject *> &events)
{
    if (events.size() == 1) {
        auto *event = dynamic_cast<Event *>(events.first());
        auto *calendarEvent = dynamic_cast<CalendarEvent *>(event);
        // Both casts give null for an object of another class. A single object that is no Event
        // therefore falls through to the sorting below, as a repeating series does.
        if (event && !(calendarEvent && repeats(*calendarEvent))) {
            kind.change(*event);
            return;
        }
    }
    QList<Event *> series;
    QList<Event *> detached;
    bool asks = false;
    for (ManagedObject *object : events) {
        if (auto *calendarEvent = dynamic_cast<CalendarEvent *>(object)) {
            asks |= repeats(*calendarEvent);
            // Each calendar event may be changed once only: a series picked together with two of
            // its occurrences would otherwise be toggled three times.
            if (!series.contains(calendarEvent))
                series.append(calendarEvent);
        } else if (auto *occurrence = dynamic_cast<RecurringEvent *>(object)) {
            // An occurrence calls for the question even when its parent is null and it adds
            // nothing to the list.
            asks = true;
            if (CalendarEvent *parent = occurrence->parentEvent(); parent && !series.contains(parent))
                series.append(parent);
        } else if (auto *exception = dynamic_cast<DetachedEvent *>(object)) {
            detached.append(exception);
        }
    }
    // The empty test comes first, so the user is not asked about a change that would touch
    // nothing.
    if ((series.isEmpty() && detached.isEmpty()) || (asks && !userGoesOn(kind)))
        return;
    // Opened after the question, so that a refusal leaves no step behind, and kept alive to the
    // end of the function to span the loop. One of the two lists is known to be non-empty here,
    // which makes first() valid.
    const UndoableEdit step(*(series.isEmpty() ? detached : series).first(), actionNameKey(kind));
    for (Event *event : series + detached) {
        // Both guards need names: as unnamed temporaries they would end before the change runs.
        // They are released again after each event.
        const NestingCounter::Scope noQuestions = event->suppressingUserVerifyBeforeChanges();
        const NestingCounter::Scope noNames = event->suppressingCustomUndoActionNames();
        kind.change(*event);
    }
}
