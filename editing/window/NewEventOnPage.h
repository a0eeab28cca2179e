#pragma once

class CalendarDocument;
class CalendarEvent;
class CalendarView;

// Insert > New Event, with a page in view. The grid a new event goes to (the
// frontmost selected grid that shows events, else the one that shows today)
// gives the event its earliest selected day; without one the event starts on
// the current page. A grid that then shows the event becomes the selection,
// the event is selected in it alone, and its title, selected so that typing
// replaces it, is edited in place there. Selecting is no undo step.
class NewEventOnPage
{
public:
    NewEventOnPage(CalendarDocument &document, CalendarView &view)
        : m_document(document)
        , m_view(view)
    {
    }

    // Null when no event was made.
    CalendarEvent *make();
    // Whether the title of the event made is edited in a grid; otherwise it
    // is for the event list to edit.
    bool isEditedInGrid() const { return m_editedInGrid; }

private:
    CalendarDocument &m_document;
    CalendarView &m_view;
    bool m_editedInGrid = false;
};
