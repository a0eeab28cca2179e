#pragma once

#include <QList>
#include <QString>

class CalendarView;
class DisplayItem;
class DisplayStyle;
class Event;

// The Change Picture command of the page: what it changes and what its menu
// item is called. With one grid selected, its selected events take the
// picture, else its selected days' looks, else the grid; otherwise the
// selected elements; with nothing selected, the page's background. The file
// is asked for through the prompter; the change is one undo step
// "ChangePictureActionName". A cancelled panel changes nothing.
class PictureChange
{
public:
    struct Targets
    {
        QList<DisplayItem *> items;
        QList<Event *> events;
        QList<DisplayStyle *> styles;
        qsizetype size() const { return items.size() + events.size() + styles.size(); }
    };

    explicit PictureChange(CalendarView &view) : m_view(view) {}

    Targets targetsForChangePicture() const;
    // The item's title, from "OVStrings".
    QString menuTitle() const;
    void changePicture();

private:
    CalendarView &m_view;
};
