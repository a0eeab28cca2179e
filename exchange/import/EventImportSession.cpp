#include "exchange/import/EventImportSession.h"

#include "document/CalendarDocument.h"
#include "document/EventListServices.h"
#include "document/NewCalendarEvent.h"
#include "elements/items/UndoableEdit.h"
#include "exchange/import/ImportTexts.h"
#include "exchange/import/RecordedStepWatch.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/UndoActionNames.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/strings/StringFormat.h"
#include "platform/undo/UndoManager.h"

namespace {

const char *const ImportEventsActionName = "ImportEventsActionName";
const char *const ImportStoppedActionName = "ImportStoppedActionName";
const char *const ImportStoppedOneActionName = "ImportStoppedOneActionName";

} // namespace

EventImportSession::EventImportSession(CalendarDocument &document)
    : m_document(document)
{
    m_noRedraws.reset(new NestingCounter::Scope(Event::suppressingAllEventsNeedsDisplay()));
    if (EventListServices *list = document.eventList())
        m_listTakesEventsTogether.reset(new NestingCounter::Scope(list->takingEventsTogether()));
    m_oneMoment.emplace();
    m_settingsReadOnce.emplace();
    if (Calendar *calendar = document.calendar())
        m_step = std::make_unique<UndoableEdit>(*calendar, nullptr);
}

EventImportSession::~EventImportSession()
{
    end();
}

CalendarEvent *EventImportSession::newEvent(const EventSpan &span, const QString &title)
{
    Calendar *calendar = m_document.calendar();
    if (m_ended || !m_step || !calendar)
        return nullptr;
    // A null title would give the event a new event's name.
    const QString given = title.isNull() ? QStringLiteral("") : title;
    CalendarEvent *event = NewCalendarEvent::makeSpanning(*calendar, span, given, NewEventOption::NoUndoGroup);
    if (!event)
        return nullptr;
    m_made.append(event);
    // The first event goes into the history at once, which drops the steps
    // to redo: what they hold (the events of an import just undone) is freed
    // before thousands more are made, rather than once they all are.
    if (m_made.size() == 1)
        if (ManagedObjectContext *context = event->managedObjectContext())
            context->processPendingChanges();
    return event;
}

void EventImportSession::end()
{
    close(localizedUndoActionName(ImportEventsActionName));
}

void EventImportSession::endStopped()
{
    const qsizetype made = m_made.size();
    close(stringWithFormat(localizedUndoActionName(made == 1 ? ImportStoppedOneActionName : ImportStoppedActionName),
                           {ImportTexts::number(made)}));
}

void EventImportSession::close(const QString &stepName)
{
    if (m_ended)
        return;
    m_ended = true;
    // Named while the step is open: once closed, the name would go to
    // whichever step is last, one of the user's own where this one made
    // nothing.
    if (m_step)
        m_document.undoManager()->setActionName(stepName);
    m_step.reset();
    m_noRedraws.reset();
    m_listTakesEventsTogether.reset();
    m_oneMoment.reset();
    m_settingsReadOnce.reset();
    if (m_made.isEmpty())
        return;
    // The window's list selects the events it takes in: thousands of them
    // are selected once.
    if (EventListServices *list = m_document.eventList())
        list->addEvents(m_made);
    else
        m_document.setSelectedEvents(m_made);
}

void EventImportSession::takeBack()
{
    if (m_ended)
        return;
    RecordedStepWatch step(m_document.undoManager());
    m_made.clear();
    end();
    step.takeBack();
}
