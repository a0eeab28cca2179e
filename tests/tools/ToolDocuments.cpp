#include "ToolDocuments.h"

#include "document/CalendarDocument.h"
#include "document/DocumentLifecycle.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/ICalendarDateFormatter.h"
#include "model/OVManagedObjectContext.h"
#include "model/Recurrence.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/store/UndoRegistrationPause.h"
#include "platform/values/Clock.h"

namespace ToolDocuments {

Calendar *makeCalendarOverMonths(CalendarDocument &document, const CalendarDate &firstMonth, int months)
{
    const ScopedClock today(firstMonth.firstDayOfMonth());
    Calendar *calendar = document.makeNewCalendar();
    if (!calendar)
        return nullptr;
    const UndoRegistrationPause noUndo(document.managedObjectContext());
    calendar->setStartDate(firstMonth.firstDayOfMonth());
    calendar->setEndDate(firstMonth.dateByAddingMonths(months - 1).lastDayOfMonth());
    return calendar;
}

QList<CalendarEvent *> addEventLines(CalendarDocument &document, const QList<EventLine> &lines)
{
    OVManagedObjectContext *context = document.managedObjectContext();
    const UndoRegistrationPause noUndo(context);
    const auto noRedraws = Event::suppressingAllEventsNeedsDisplay();
    const ICalendarDateFormatter formatter;
    QList<CalendarEvent *> made;
    for (const EventLine &line : lines) {
        auto *event = context->insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
        event->setupAfterInsert();
        event->setAllDay(line.allDay);
        event->setStartDateAndTime(line.allDay ? line.start.beginningOfDay() : line.start);
        event->setEndDateAndTime(line.allDay ? line.end.endOfDay() : line.end);
        event->setTitle(line.title);
        event->setupAppearanceAfterInsert();
        if (!line.rule.isEmpty() && event->recurrence()
            && event->recurrence()->setFromICalRepresentation(line.rule, formatter))
            event->generateRecurringEventsAndCatalog();
        made.append(event);
    }
    EventLoopTurn::finish();
    return made;
}

std::variant<std::unique_ptr<CalendarDocument>, QString> openOrMake(const QString &package,
                                                                  const CalendarDate &firstMonth, int months)
{
    if (!package.isEmpty()) {
        DocumentOpenResult opened = DocumentLifecycle::open(package);
        if (!opened.document)
            return QStringLiteral("--document \"%1\" cannot be opened: %2")
                .arg(package, opened.error ? opened.error->localizedFailureReason + u' ' + opened.error->detail
                                           : QStringLiteral("its version was refused"));
        return std::move(opened.document);
    }
    if (months > 0) {
        auto document = std::make_unique<CalendarDocument>();
        makeCalendarOverMonths(*document, firstMonth, months);
        EventLoopTurn::finish();
        document->undoManager()->removeAllActions();
        return document;
    }
    return DocumentLifecycle::makeUntitledDocument();
}

} // namespace ToolDocuments
