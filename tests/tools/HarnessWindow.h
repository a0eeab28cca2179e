#pragma once

#include <QWidget>

class CalendarDocument;
class QListWidget;

// A plain stand-in for the document window: the elements of the current
// page and the calendar's events, each in a list whose selection becomes the
// document's, with Save, Undo and Redo.
class HarnessWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HarnessWindow(CalendarDocument &document);

    // Selects every element of the current page, as a click on each row would.
    void selectAllElements();
    void selectAllEvents();

private:
    void fillLists();
    void elementsSelected();
    void eventsSelected();
    void save();

    CalendarDocument &m_document;
    QListWidget *m_elements;
    QListWidget *m_events;
};
