/*
 * Assembles the event list of a document window from its controller, table and split, and answers
 * the commands that show it, hide it or add an event. The document is told of the controller for
 * as long as this object lives. Column settings are read once at the start and written back when
 * the table reports that they were set. New events come in by two ways, from the command or from
 * the table, and both can end with the title being edited in the list.
 */
#include "editing/window/EventListWindowPart.h"

#include "document/CalendarDocument.h"
#include "document/DocumentSettings.h"
#include "editing/eventlist/CalendarEventArrayController.h"
#include "editing/eventlist/EventTableColumns.h"
#include "editing/eventlist/EventTableView.h"
#include "editing/OVScrollView.h"
#include "editing/window/EventListSplit.h"
#include "editing/window/NewEventOnPage.h"
#include "model/CalendarEvent.h"
#include "platform/strings/LocalizedString.h"
#include "widgets/splitview/OVSplitView.h"


EventListWindowPart::EventListWindowPart(CalendarDocument &document, OVScrollView *page, QWidget *parent)
    : m_document(document)
    , m_page(page)
    , m_controller(std::make_unique<CalendarEventArrayController>(document))
{
    m_table = new EventTableView(*m_controller, parent);
    m_split = std::make_unique<EventListSplit>(document.settings(), page, m_table, parent);
    m_document.setEventList(m_controller.get());
    const DocumentSettings::EventTableColumns kept = document.settings().eventTableColumns();
    // Restored before the signal below is connected, so the restoring itself can't write back to
    // the settings.
    m_table->restoreColumns(kept.archive, kept.setForListWidth);
    // The columns as the user set them, and the list's width they were set
    // for: a fit, here or after the document is opened again, starts from them.
    connect(m_table, &EventTableView::columnWidthsSet, this, [this] {
        m_document.settings().setEventTableColumns(
            {EventTableColumns::archivedColumnStates(*m_table), m_table->columnsSetForListWidth()});
    });
    // A request from the table goes straight to the list's own way of adding, not through the page
    // as the command does.
    connect(m_table, &EventTableView::newEventRequested, this, &EventListWindowPart::newCalendarEventInList);

    // The title names what the command will do next, so it is worked out from the split's state at
    // each validation.
    m_commands.addValidated(QStringLiteral("toggleEventsList:"), [this] { m_split->toggleEventsList(); }, [this] {
        return CommandState{true, ovString(m_split->isListShowing() ? QStringLiteral("HideEventsListMenuItem")
                                                                    : QStringLiteral("ShowEventsListMenuItem")),
                            {}};
    });
    m_commands.add(QStringLiteral("showEventsList:"), [this] { m_split->showEventsList(); });
    m_commands.add(QStringLiteral("hideEventsList:"), [this] { m_split->hideEventsList(); });
    m_commands.add(QStringLiteral("newCalendarEvent:"), [this] { newCalendarEvent(); },
                   [this] { return m_document.calendar() != nullptr; });
}

EventListWindowPart::~EventListWindowPart()
{
    // The document holds a plain pointer to the controller, which is about to be destroyed. It is
    // cleared only if it is still this one, so a list registered since then stays in place.
    if (m_document.eventList() == m_controller.get())
        m_document.setEventList(nullptr);
}

EventTableView *EventListWindowPart::table() const
{
    return m_table;
}

QWidget *EventListWindowPart::widget() const
{
    return m_split->view();
}

void EventListWindowPart::newCalendarEvent()
{
    NewEventOnPage onPage(m_document, m_page->calendarView());
    CalendarEvent *event = onPage.make();
    // If the page has already opened the event for editing in its grid, the list stays as it is,
    // so that only one editor is open. A null event means none was made.
    if (event && !onPage.isEditedInGrid())
        editTitleInList(*event);
}

void EventListWindowPart::newCalendarEventInList()
{
    if (CalendarEvent *event = m_document.newCalendarEvent())
        editTitleInList(*event);
}

void EventListWindowPart::editTitleInList(CalendarEvent &event)
{
    // Rearranged first, so that the new event has its row before the row is asked for.
    m_controller->rearrangeObjects();
    m_split->showEventsList();
    // A negative row means the list has no place for the event. The list has been opened by then,
    // but no title is edited.
    const int row = m_controller->rowOfEvent(&event);
    if (row < 0 || !m_table)
        return;
    // The new event's title is typed in the list.
    m_table->setFocus(Qt::OtherFocusReason);
    const QModelIndex title = m_controller->index(row, CalendarEventArrayController::TitleColumn);
    m_table->scrollTo(title);
    // The title becomes the current cell, scrolled into view, before its editor is opened on it.
    m_table->setCurrentIndex(title);
    m_table->edit(title);
}

// Called once the window's first layout is done; from then on the split records the list's width
// and whether it shows.
void EventListWindowPart::finishSetUp()
{
    m_split->finishSetUp();
}
