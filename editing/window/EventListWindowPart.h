#pragma once

#include "platform/commands/CommandTable.h"

#include <QObject>
#include <QPointer>

#include <memory>

class CalendarDocument;
class CalendarEvent;
class CalendarEventArrayController;
class EventListSplit;
class EventTableView;
class OVScrollView;
class QWidget;

// The event list of a document window: its rows (the document's event list
// from now on, so imports show what they made), its table, and the split
// that puts it beside the page. Its window commands show and hide the list
// and make new events: a new event's title is typed in place on a grid of
// the page that shows it, else in the list.
class EventListWindowPart : public QObject
{
    Q_OBJECT
public:
    // `page` goes into the split beside the list; `parent` holds the split
    // and the table, which go with it.
    EventListWindowPart(CalendarDocument &document, OVScrollView *page, QWidget *parent);
    ~EventListWindowPart() override;

    QWidget *widget() const;
    CalendarEventArrayController &controller() const { return *m_controller; }
    EventTableView *table() const;
    EventListSplit &split() const { return *m_split; }
    const CommandTable &commands() const { return m_commands; }

    // Insert > New Event (NewEventOnPage).
    void newCalendarEvent();
    // A new event on the earliest day selected on a selected grid, else on
    // the current page, its title edited in the list.
    void newCalendarEventInList();
    // The window is laid out: from now on the split records its changes.
    void finishSetUp();

private:
    void editTitleInList(CalendarEvent &event);

    CalendarDocument &m_document;
    OVScrollView *m_page;
    std::unique_ptr<CalendarEventArrayController> m_controller;
    QPointer<EventTableView> m_table;
    std::unique_ptr<EventListSplit> m_split;
    CommandTable m_commands;
};
