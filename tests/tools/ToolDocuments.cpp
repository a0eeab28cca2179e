/*
 * Opens or makes the documents the test tools work on and fills them with events.
 * openOrMakeWithEvents() reads and parses the events file, has openOrMake() make a document and
 * passes the lines to addEventLines(); without an events file it goes straight to openOrMake().
 * The functions that change a document pause undo registration on its context while they do so.
 * Failures come back as a message in the variant's QString side.
 */
#include "ToolDocuments.h"

#include "document/CalendarDocument.h"
#include "document/DocumentLifecycle.h"
#include "document/NewCalendarEvent.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/ICalendarDateFormatter.h"
#include "model/OVManagedObjectContext.h"
#include "model/Recurrence.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/settings/UserSettings.h"
#include "platform/store/UndoRegistrationPause.h"
#include "platform/values/Clock.h"

#include <QFile>

namespace ToolDocuments {

Calendar *makeCalendar(CalendarDocument &document, const CalendarDate &first, const CalendarDate &last)
{
    // Holds until the function returns, so setting the two dates also happens under this clock.
    const ScopedClock today(first.beginningOfDay());
    Calendar *calendar = document.makeNewCalendar();
    if (!calendar)
        return nullptr;
    const UndoRegistrationPause noUndo(document.managedObjectContext());
    calendar->setStartDate(first.beginningOfDay());
    calendar->setEndDate(last.beginningOfDay());
    return calendar;
}

QList<CalendarEvent *> addEventLines(CalendarDocument &document, const QList<EventLine> &lines)
{
    Calendar *calendar = document.calendar();
    // A document without a calendar gives an empty list, the same as no lines at all.
    if (!calendar)
        return {};
    const UndoRegistrationPause noUndo(document.managedObjectContext());
    const auto noRedraws = Event::suppressingAllEventsNeedsDisplay();
    // Made as an import makes its events: at one moment, from one reading of
    // the settings, each over its span.
    const Clock::OneReading oneMoment;
    const UserSettings::OneReading settingsReadOnce;
    const ICalendarDateFormatter formatter;
    QList<CalendarEvent *> made;
    for (const EventLine &line : lines) {
        // An all-day event is widened to whole days, from the beginning of its first day to the
        // end of its last; a timed one keeps its moments.
        const EventSpan span{line.allDay ? line.start.beginningOfDay() : line.start,
                             line.allDay ? line.end.endOfDay() : line.end, line.allDay};
        // A null title would give the event a new event's name.
        const QString title = line.title.isNull() ? QStringLiteral("") : line.title;
        CalendarEvent *event = NewCalendarEvent::makeSpanning(*calendar, span, title, NewEventOption::NoUndoGroup);
        // A line whose event could not be made is passed over, so the list can be shorter than
        // `lines`; do not match the two by index.
        if (!event)
            continue;
        // Occurrences are generated only once the rule has been read. If it cannot be, the event
        // stays and is still returned.
        if (!line.rule.isEmpty() && event->recurrence()
            && event->recurrence()->setFromICalRepresentation(line.rule, formatter))
            event->generateRecurringEventsAndCatalog();
        made.append(event);
    }
    // Finishes the turn while the guards above are still in force, so work put off until then also
    // runs with undo paused.
    EventLoopTurn::finish();
    return made;
}

std::variant<std::unique_ptr<CalendarDocument>, QString> openOrMake(const QString &package,
                                                                  const CalendarDate &firstMonth, int months)
{
    if (!package.isEmpty()) {
        // A package given wins over the months, which are then ignored.
        DocumentOpenResult opened = DocumentLifecycle::open(package);
        if (!opened.document)
            return QStringLiteral("--document \"%1\" cannot be opened: %2")
                .arg(package, opened.error ? opened.error->localizedFailureReason + u' ' + opened.error->detail
                                           : QStringLiteral("its version was refused"));
        return std::move(opened.document);
    }
    if (months > 0) {
        auto document = std::make_unique<CalendarDocument>();
        // The first month counts as one, hence months - 1: three months from November 2024 run
        // from 1 November 2024 to 31 January 2025.
        makeCalendar(*document, firstMonth.firstDayOfMonth(),
                     firstMonth.dateByAddingMonths(months - 1).lastDayOfMonth());
        EventLoopTurn::finish();
        // Comes after the turn is finished, so that actions registered during it are cleared too.
        document->undoManager()->removeAllActions();
        return document;
    }
    return DocumentLifecycle::makeUntitledDocument();
}

std::variant<std::unique_ptr<CalendarDocument>, QString> openOrMakeWithEvents(const QString &package,
                                                                            const QString &eventsFile,
                                                                            const CalendarDate &firstMonth, int months)
{
    // Without events the months are not passed on: the result is the saved package or an untitled
    // document.
    if (eventsFile.isEmpty())
        return openOrMake(package, {}, 0);
    QFile file(eventsFile);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("--events \"%1\" cannot be read: %2").arg(eventsFile, file.errorString());
    // Parsed before any document is made, so a faulty file costs nothing; the message starts with
    // the file's name.
    const std::variant<QList<EventLine>, QString> lines = parseEventLines(QString::fromUtf8(file.readAll()));
    if (const QString *fault = std::get_if<QString>(&lines))
        return QStringLiteral("%1: %2").arg(eventsFile, *fault);
    std::variant<std::unique_ptr<CalendarDocument>, QString> made = openOrMake({}, firstMonth, months);
    if (auto *document = std::get_if<std::unique_ptr<CalendarDocument>>(&made))
        addEventLines(**document, std::get<QList<EventLine>>(lines));
    return made;
}

} // namespace ToolDocuments
