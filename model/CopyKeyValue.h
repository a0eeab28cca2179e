#pragma once

#include <QVariant>

// What a key of a dictionary form (pasteboard, template, appearance) may hold.
// Dictionaries come from outside the document, so each value is checked
// against its key's kind before any setter sees it.
enum class CopyKeyKind {
    Bool,
    Int32,
    Float,
    String,
    Date,            // a CalendarDate
    ColorData,       // an archived QColor
    FontData,        // an archived QFont
    AttributedData,  // an archived AttributedString
};

// Brings an acceptable value to the form its setter takes (a bool, an int, a
// float, ...) and answers true; false for a value of the wrong type, out of
// range, not finite or not decoding to what the key names. A null value
// (invalid QVariant or nullptr) stands for "no value" and is accepted for
// every kind except dates, which an event cannot do without.
bool acceptCopyValue(CopyKeyKind kind, QVariant &value);
