#pragma once

#include <QByteArray>
#include <QVariantMap>

#include <optional>

#include <functional>

class DisplayItem;

// The looks of an element kind: the built-in one, and the one the user saved
// as the default for new elements of the kind (an archived appearance
// dictionary, ElementDictionaryForm, kept by the document and the user's
// settings).
class ElementAppearance
{
public:
    // The model's default look, then the kind's own on top, with the
    // element's own undo steps held back.
    static void applyFactory(DisplayItem &item, const std::function<void()> &kindLook);
    // The built-in look, then the saved one when there is one that reads;
    // no undo steps of the element's own.
    static void setUp(DisplayItem &item, const QByteArray &savedLook);
    // The saved look; the built-in one when none is saved. A saved look that
    // does not read changes nothing. No undo steps of the element's own: the
    // store records the change.
    static void restoreToDefault(DisplayItem &item, const QByteArray &savedLook);
};
