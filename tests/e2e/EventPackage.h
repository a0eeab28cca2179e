#pragma once

#include "ProgramSession.h"

#include "GridPages.h"

#include "document/DocumentLifecycle.h"
#include "document/DocumentPackage.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/OVManagedObjectContext.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"

#include <type_traits>
#include <utility>
#include <vector>

// An event of a test calendar: its title and when it starts and ends (a
// date without a time stands for the day's start).
struct PackageEvent
{
    QString title;
    CalendarDate start;
    CalendarDate end;
};

// A calendar of 2025 on letter paper, one month grid a page, holding the
// events, saved as the package "Year" in the session's work folder.
inline QString packageWithEvents(const ProgramSession &session, const std::vector<PackageEvent> &events)
{
    GridPages year({CalendarDate(2025, 1, 1), 12, QSizeF(576, 756), std::nullopt});
    for (const PackageEvent &each : events) {
        auto *event =
            year.document().managedObjectContext()->insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
        event->setupAfterInsert();
        event->setupAppearanceAfterInsert();
        year.document().calendar()->addEventsObject(event);
        event->setStartDate(each.start);
        if (!each.end.isNull()) {
            event->setStartDateAndTime(each.start);
            event->setEndDateAndTime(each.end);
        }
        event->setTitle(each.title);
    }
    EventLoopTurn::finish();
    const QString path = session.work(QStringLiteral("Year.orvane"));
    EXPECT_FALSE(DocumentPackage::saveAs(year.document(), path).has_value());
    return path;
}

// The calendar with one event on Monday 6 January, "Swim".
inline QString packageWithOneEvent(const ProgramSession &session)
{
    return packageWithEvents(session, {{QStringLiteral("Swim"), CalendarDate(2025, 1, 6), {}}});
}

// The package's one event as saved, read back with `read`; what `read` makes
// of nothing when the package cannot be opened or holds other than one event.
template <typename Read>
auto savedOnlyEvent(const QString &package, Read read)
{
    using Look = std::invoke_result_t<Read, const Event &>;
    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);
    DocumentOpenResult opened = DocumentLifecycle::open(package);
    if (!opened.document || opened.document->calendar()->allEvents().size() != 1)
        return Look{};
    return read(*dynamic_cast<const Event *>(opened.document->calendar()->allEvents().constFirst()));
}
