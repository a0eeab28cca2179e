#include "elements/items/ElementDictionaryForm.h"

#include "elements/ElementsLogging.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ItemConstants.h"
#include "model/CalendarImage.h"
#include "model/ModelConstants.h"
#include "platform/store/ManagedObjectContext.h"

namespace {

const QString DictionaryBackgroundImageKey = QStringLiteral("backgroundImage");

// The entry as a dictionary; nothing (and a log line) when it is of another kind.
QVariantMap dictionaryEntry(const QVariantMap &dictionary, const QString &key)
{
    const QVariant entry = dictionary.value(key);
    if (entry.isValid() && entry.typeId() != QMetaType::QVariantMap)
        qCWarning(elementsLog, "DisplayItem::setFromDictionaryRepresentation: \"%s\" is no dictionary; ignored",
                  qPrintable(key));
    return entry.typeId() == QMetaType::QVariantMap ? entry.toMap() : QVariantMap();
}

} // namespace

QVariantMap ElementDictionaryForm::relationships(const DisplayItem &item)
{
    QVariantMap relationships;
    if (CalendarImage *picture = item.backgroundImage())
        relationships.insert(DictionaryBackgroundImageKey, picture->dictionaryRepresentation());
    return relationships;
}

QVariantMap ElementDictionaryForm::dictionary(const DisplayItem &item)
{
    return {{InternalKey, item.storedValues(AttributeUse::Copied)},
            {RelationshipsKey, relationships(item)},
            {ShowOnAllPagesKey, item.isShowingOnAllLayoutPages()}};
}

QVariantMap ElementDictionaryForm::appearance(const DisplayItem &item)
{
    return {{InternalKey, item.storedValues(AttributeUse::Appearance)}, {RelationshipsKey, relationships(item)}};
}

QVariantMap ElementDictionaryForm::modelDefaultAppearance(const DisplayItem &item)
{
    QVariantMap internal;
    for (const QString &key : DisplayItem::appearanceCopyKeys())
        internal.insert(key, item.defaultAttributeValueForKey(key));
    return {{InternalKey, internal}};
}

bool ElementDictionaryForm::isElementEntityName(const QString &name, const ManagedObjectContext *context)
{
    const EntityDescription *entity = context ? context->model().entity(name) : nullptr;
    return entity && entity->isKindOfEntity(context->model().entity(DisplayItemEntity));
}

void ElementDictionaryForm::read(DisplayItem &item, const QVariantMap &dictionary)
{
    if (const auto named = dictionary.constFind(EntityNameKey); named != dictionary.constEnd()
        && (named->typeId() != QMetaType::QString
            || !isElementEntityName(named->toString(), item.managedObjectContext()))) {
        qCWarning(elementsLog, "DisplayItem::setFromDictionaryRepresentation: a dictionary naming \"%s\" refused",
                  qPrintable(named->toString()));
        return;
    }
    ElementGeometry &geometry = item.geometry();
    ElementRedraw &redraw = item.redraw();
    {
        const NestingCounter::Scope noRedraw = redraw.suppressingNeedsDisplay();
        {
            const NestingCounter::Scope noDrawing = redraw.suppressingDrawing();
            const NestingCounter::Scope noPoints = geometry.suppressingPointGen();
            const NestingCounter::Scope noPath = geometry.suppressingPathGen();
            const NestingCounter::Scope noMiddlePoints = geometry.suppressingMiddleBasePointGen();
            const auto reading = item.settingFromDictionary();
            item.takeDictionaryValues(dictionaryEntry(dictionary, InternalKey), AttributeUse::Copied);
            item.setRelationshipsFromDictionaryRep(dictionaryEntry(dictionary, RelationshipsKey));
        }
        geometry.makeMiddleBasePoints();
        item.calcVisPoints();
    }
    item.needsDisplay();
}

void ElementDictionaryForm::readRelationships(DisplayItem &item, const QVariantMap &relationships)
{
    const QVariantMap picture = dictionaryEntry(relationships, DictionaryBackgroundImageKey);
    if (picture.isEmpty())
        return;
    CalendarImage *own = item.backgroundImage();
    if (!own) {
        own = item.managedObjectContext()->insertNewObject<CalendarImage>(CalendarImageEntity);
        item.setBackgroundImage(own);
    }
    own->setFromDictionaryRepresentation(picture);
}

DisplayItem *ElementDictionaryForm::insertElement(const QVariantMap &dictionary, ManagedObjectContext *context)
{
    const QVariant entityName = dictionary.value(EntityNameKey);
    // Event boxes have no dictionary form: one naming them comes from elsewhere.
    if (entityName.typeId() != QMetaType::QString || entityName.toString() == EventDisplayEntity
        || !isElementEntityName(entityName.toString(), context)) {
        qCWarning(elementsLog, "DisplayItem::insertFromDictionaryRepresentation: refused a dictionary naming \"%s\"",
                  qPrintable(entityName.toString()));
        return nullptr;
    }
    auto *item = context->insertNewObject<DisplayItem>(entityName.toString());
    if (item)
        item->setFromDictionaryRepresentation(dictionary);
    return item;
}
