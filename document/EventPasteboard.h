#pragma once

#include "platform/values/CalendarDate.h"

#include <QList>

class CalendarDocument;
class ManagedObject;
class QMimeData;

// The event clipboard of a document. Events travel as the archived list of
// their dictionary forms under "OrvaneEventItemPBoardType", each naming
// "CalendarEvent", so that a copied occurrence pastes as a plain event. A
// null pasteboard is the general clipboard. Cut, paste and delete are one
// named undo step each; a paste selects what it made.
class EventPasteboard
{
public:
    explicit EventPasteboard(CalendarDocument &document);

    void copyEvents(const QList<ManagedObject *> &events, QMimeData *pasteboard) const;
    void cutEvents(const QList<ManagedObject *> &events, QMimeData *pasteboard);
    // Each pasted event starts on `date`, when one is given. Entries that are
    // no event's form are skipped, with a log line.
    QList<ManagedObject *> pasteEventsOnDate(const CalendarDate &date, const QMimeData *pasteboard);
    void deleteEvents(const QList<ManagedObject *> &events);
    bool canPasteEventsFromPasteboard(const QMimeData *pasteboard) const;

private:
    void removeEvents(const QList<ManagedObject *> &events);

    CalendarDocument &m_document;
};
