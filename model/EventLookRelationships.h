#pragma once

#include <QVariantMap>

class DisplayStyle;
class Event;

// The look that the stored and the detached events carry in the relationships
// of their dictionary forms: "displayStyle", the style's own dictionary, and
// "eventImage", the picture's, so that a copy, a detached occurrence or a
// split-off series looks like the event it came from.

// `relationships` with the event's style and picture added (each when it has one).
QVariantMap relationshipsWithLook(QVariantMap relationships, const Event &event);
// An appearance dictionary whose "relationships" carry the style (a default
// look has no picture).
QVariantMap appearanceWithDisplayStyle(QVariantMap appearance, const DisplayStyle *style);
// The event's style reads the "displayStyle" entry and its picture the
// "eventImage" entry, each made first when the event has none.
void readLookRelationships(Event &event, const QVariantMap &relationships);
// The style of `event`, inserted and set when it has none; null outside a context.
DisplayStyle *displayStyleInsertedWhenMissing(Event &event);
