#pragma once

#include "platform/text/ParagraphStyle.h"

#include <QColor>
#include <QFont>
#include <QList>

#include <functional>

class Event;
class ManagedObject;

// A change the event commands make to a set of events alike. One event that
// is no repeating calendar event is changed alone, through its own question
// and its own undo step. Otherwise an occurrence stands for its whole series:
// the user is asked once, when a series is among them, whether to go on;
// then every calendar event and detached occurrence is changed with its own
// questions and step names held back, as one undo step named after the kind
// of change.
class EventBulkChange
{
public:
    struct Kind
    {
        std::function<void(Event &)> change;
        // Of the question for series, in "OVStrings".
        const char *titleKey;
        const char *messageKey;
    };
    // All-day events become timed ones, timed ones all-day.
    static const Kind ToggleType;
    // The titles take the font, or the alignment.
    static Kind setFont(const QFont &font);
    static Kind setTextAlignment(TextAlignment alignment);
    // The titles take the colour.
    static Kind setColor(const QColor &color);

    static void apply(const Kind &kind, const QList<ManagedObject *> &events);
};
