#pragma once

#include <QVariantMap>

class DisplayItem;
class ManagedObjectContext;

// The property-list form of a page element, for copy and paste, templates
// and default looks:
//   "internal"        the values of the element class's copy keys (colours
//                     and the title as their archives; no value where none is
//                     stored);
//   "relationships"   {"backgroundImage": the picture's own form}, and what
//                     the element kind adds;
//   "showOnAllPages"  whether every page of its layout shows it.
// The appearance form is the same restricted to the appearance keys.
//
// Reading takes each value of "internal" that the element's class declares,
// checked against its kind and validated, through the attribute's setter,
// with no undo step of the element's own (the caller's group covers it), the
// element's points and outline made once at the end. Anything else in the
// dictionary is left alone; a dictionary that names an entity other than a
// page element's is refused whole.
class ElementDictionaryForm
{
public:
    static QVariantMap dictionary(const DisplayItem &item);
    static QVariantMap appearance(const DisplayItem &item);
    // The appearance of the model's defaults; no value where the model has none.
    static QVariantMap modelDefaultAppearance(const DisplayItem &item);
    static void read(DisplayItem &item, const QVariantMap &dictionary);
    // The picture: read into the element's own, made first when it has none.
    static void readRelationships(DisplayItem &item, const QVariantMap &relationships);

    // A new element of the entity the dictionary names under "entityName",
    // set from it; null (and a log line) when that is not a page element's
    // entity of the context's model, or names an event box, which is never
    // copied.
    static DisplayItem *insertElement(const QVariantMap &dictionary, ManagedObjectContext *context);

private:
    static bool isElementEntityName(const QString &name, const ManagedObjectContext *context);
    static QVariantMap relationships(const DisplayItem &item);
};
