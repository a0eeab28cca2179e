#pragma once

#include "platform/text/AttributedString.h"

#include <QString>

#include <memory>

class Event;

// The styled title of an event: stored as archived data, with its plain text
// beside it for the fetches and sorts that go by title, and decoded once into
// a cache that lasts until the data changes from outside the setters (undo
// through the store's own history, a dictionary). Every change tells the day
// lists, which are sorted by title.
class EventTitle
{
public:
    explicit EventTitle(Event &event);
    EventTitle(const EventTitle &) = delete;
    EventTitle &operator=(const EventTitle &) = delete;

    // Empty when the event has no title.
    AttributedString attributedString() const;
    void setAttributedString(const AttributedString &title);
    // Null when the event has no title.
    QString text() const;
    // Takes the calendar's default text look for the event's kind.
    void setText(const QString &text);
    // For an event whose title is borrowed from `lender`'s (an occurrence's
    // from its master's): shares the lender's decoded form, so that neither
    // keeps it twice nor decodes it again.
    void shareLentTitle(const EventTitle &lender);
    void giveNewEventName();

    // While held, the setters keep the title decoded only and archive it once,
    // when the last holder lets go: a new event is titled and then restyled
    // by each look it takes, and archiving every step costs more than making
    // the rest of it. Only for making an event: its stored data lags while
    // held.
    class [[nodiscard]] ArchiveDeferral
    {
    public:
        explicit ArchiveDeferral(EventTitle &title);
        ~ArchiveDeferral();
        ArchiveDeferral(const ArchiveDeferral &) = delete;
        ArchiveDeferral &operator=(const ArchiveDeferral &) = delete;

    private:
        EventTitle &m_title;
    };
    ArchiveDeferral deferringArchive() { return ArchiveDeferral(*this); }

    // Whether the plain-text setter of the base class is running on the event.
    bool isInSetText() const { return m_inSetText; }
    void storedDataChanged();

private:
    void storeArchive(const AttributedString &title);
    // The cache, decoded from the stored data when empty; null when the
    // event has no title.
    const std::shared_ptr<const AttributedString> &decoded() const;

    Event &m_event;
    int m_archiveDeferrals = 0;
    bool m_archivePending = false;
    bool m_inSetText = false;
    bool m_inSetAttributedString = false;
    // Never changed in place, so that the occurrences of a series share
    // their master's.
    mutable std::shared_ptr<const AttributedString> m_cache;
};
