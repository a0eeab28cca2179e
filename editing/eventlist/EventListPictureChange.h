#pragma once

#include <QList>
#include <QString>

class CalendarDocument;
class Event;

// The event list's Change Picture command: the picture file, asked for
// through the prompter, goes to every selected event's title, or with no
// event selected to the current page's background; one undo step
// "ChangePictureActionName". A cancelled panel changes nothing.
class EventListPictureChange
{
public:
    explicit EventListPictureChange(CalendarDocument &document) : m_document(document) {}

    QList<Event *> targetsForChangePicture() const;
    // The item's title, from "OVStrings", by the first target.
    QString menuTitle() const;
    void changePicture();

private:
    CalendarDocument &m_document;
};
