#pragma once

#include <QVariantMap>

class DisplayStyle;
class Event;

// The "displayStyle" entry that the stored and the detached events add to the
// relationships of their dictionary forms and appearance dictionaries.

// `relationships` with the style's own dictionary added (nothing without a style).
QVariantMap relationshipsWithDisplayStyle(QVariantMap relationships, const DisplayStyle *style);
// An appearance dictionary whose "relationships" carry the style.
QVariantMap appearanceWithDisplayStyle(QVariantMap appearance, const DisplayStyle *style);
// The event's style reads the "displayStyle" entry, if any; an event without a
// style gets one first.
void readDisplayStyleRelationship(Event &event, const QVariantMap &relationships);
// The style of `event`, inserted and set when it has none; null outside a context.
DisplayStyle *displayStyleInsertedWhenMissing(Event &event);
