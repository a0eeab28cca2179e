#pragma once

#include <QVariantMap>

class DisplayItem;
class ManagedObjectContext;

// The dictionary form in which page elements travel through the clipboard,
// templates, duplicated pages and saved looks:
//
//   {"internal": the values of the element's copied rows (its kind's rows
//                included), null where nothing is stored;
//    "relationships": {"backgroundImage": the picture's own form};
//    "showOnAllPages": whether every page of the layout shows the element;
//    "entityName": the kind to make, written by the kinds that can be pasted}
//
// A look (appearance) is the same restricted to the appearance rows, without
// "showOnAllPages". Kinds with more to carry add to what write() gives and
// read the rest in their override of DisplayItem::setRelationshipsFromDictionaryRep.
//
// Dictionaries come from outside the document. Reading one takes only the
// rows of the element's own table, each value checked against its row's kind
// and validated before its setter sees it (others are skipped with a log
// line); unknown keys and parts of the wrong type are ignored. A dictionary
// that names an entity which is no page element is refused whole.
class ElementDictionaryForm
{
public:
    static QVariantMap write(DisplayItem &item);
    // Reads element and appearance dictionaries alike, with redraws and the
    // making of points and outlines held back until the end and without undo
    // steps of the setters' own (the caller's undo group covers the change);
    // "showOnAllPages" is the caller's. False when refused.
    static bool read(DisplayItem &item, const QVariantMap &dictionary);
    // The element's picture from the "backgroundImage" entry, made first
    // when the element has none; nothing without such an entry.
    static void readRelationships(DisplayItem &item, const QVariantMap &relationships);

    // The element's look now, its picture's placement included.
    static QVariantMap appearance(DisplayItem &item);
    // The look of the model's defaults; null where the model has none.
    static QVariantMap modelDefaultAppearance(const DisplayItem &item);

    // Inserts the kind of element a pasted dictionary names and fills it;
    // null for a name that is no element kind that can be pasted.
    static DisplayItem *insert(const QVariantMap &dictionary, ManagedObjectContext *context);
    static bool isPastableEntityName(const QString &name);

    static const QString InternalKey;
    static const QString RelationshipsKey;
    static const QString ShowOnAllPagesKey;
    static const QString EntityNameKey;
    static const QString BackgroundImageKey;
};
