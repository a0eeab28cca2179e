/*
 * Asks for consent before a repeating series is deleted. It looks through the given events for at
 * least one series, returns at once if there is none, and otherwise turns the user's answer into a
 * yes or no; the removal itself is left to the caller.
 */
#include "document/EventRemovalQuestion.h"

#include "model/CalendarEvent.h"
#include "model/Recurrence.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"

#include <algorithm>

namespace {

bool isRepeatingSeries(const ManagedObject *object)
{
    const auto *event = dynamic_cast<const CalendarEvent *>(object);
    return event && event->type() == Event::CalendarEventType && event->recurrence()
        && event->recurrence()->recurs();
}

} // namespace

bool EventRemovalQuestion::shouldRemoveEvents(const QList<ManagedObject *> &events)
{
    // An empty list holds no series either, so it also returns true.
    if (std::none_of(events.cbegin(), events.cend(), isRepeatingSeries))
        return true;
    const bool one = events.size() == 1;
    const QString title =
        ovString(one ? QStringLiteral("DeleteRecurringEventWarningTitle") : QStringLiteral("DeleteRecurringEventsWarningTitle"));
    AlertRequest request;
    request.messageText = title;
    request.informativeText =
        ovString(one ? QStringLiteral("DeleteRecurringEventWarningMsg") : QStringLiteral("DeleteRecurringEventsWarningMsg"));
    // The title doubles as the label of the confirming button. That button must stay first,
    // because the answer is judged by position.
    request.buttons = {title, ovString(QStringLiteral("Cancel"))};
    return Prompter::current().runAlert(request) == AlertAnswer::First;
}
