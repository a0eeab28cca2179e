#pragma once

#include "model/EventSpan.h"
#include "platform/values/CalendarDate.h"
#include "platform/settings/UserSettings.h"
#include "platform/values/Clock.h"
#include "platform/values/NestingCounter.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class CalendarDocument;
class CalendarEvent;
class ManagedObject;
class UndoableEdit;

// One import into a document as the user sees it: one undo step named
// "ImportEventsActionName" holds everything it made, and when the user
// stopped it half-way, a step named for the events it made and the rest
// left out (endStopped); when it ends the events it made join the window's
// event list and become the selection. No event asks to be drawn while it
// runs. The importers of every source make their events through one, and
// all it makes is made at one moment (Clock::OneReading) from one reading of
// the settings (UserSettings::OneReading).
class EventImportSession
{
public:
    explicit EventImportSession(CalendarDocument &document);
    // Ends the session if end() was not called.
    ~EventImportSession();
    EventImportSession(const EventImportSession &) = delete;
    EventImportSession &operator=(const EventImportSession &) = delete;

    // A new event of the user's over `span`, titled `title` (an empty title
    // stays empty), with the look of its kind, to be set up further by the
    // importer; it counts as made. Null when the document has no calendar or
    // the store made none.
    CalendarEvent *newEvent(const EventSpan &span, const QString &title);
    // Closes the undo step and hands the events on; a second call does nothing.
    void end();
    // The same for an import the user stopped, which keeps what it made:
    // the step's name says how many events came in.
    void endStopped();
    // Ends the session taking back all it did, the step left neither to undo
    // nor to redo: an import that failed part-way changes nothing.
    void takeBack();

    const QList<ManagedObject *> &madeEvents() const { return m_made; }

private:
    void close(const QString &stepName);

    CalendarDocument &m_document;
    std::unique_ptr<UndoableEdit> m_step;
    std::unique_ptr<NestingCounter::Scope> m_noRedraws;
    std::unique_ptr<NestingCounter::Scope> m_listTakesEventsTogether;
    std::optional<Clock::OneReading> m_oneMoment;
    std::optional<UserSettings::OneReading> m_settingsReadOnce;
    QList<ManagedObject *> m_made;
    bool m_ended = false;
};
