#include "elements/items/ElementDictionaryForm.h"

#include "elements/ElementsLogging.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ItemConstants.h"
#include "model/CalendarImage.h"
#include "platform/store/ManagedObjectContext.h"

const QString ElementDictionaryForm::InternalKey = QStringLiteral("internal");
const QString ElementDictionaryForm::RelationshipsKey = QStringLiteral("relationships");
const QString ElementDictionaryForm::ShowOnAllPagesKey = QStringLiteral("showOnAllPages");
const QString ElementDictionaryForm::EntityNameKey = QStringLiteral("entityName");
const QString ElementDictionaryForm::BackgroundImageKey = QStringLiteral("backgroundImage");

namespace {

const QString CalendarImageEntity = QStringLiteral("CalendarImage");

bool isMapOrAbsent(const QVariant &value)
{
    return !value.isValid() || value.typeId() == QMetaType::QVariantMap;
}

// Absent, or the name of an entity of the model that is a kind of page element.
bool namesElementEntity(const QVariantMap &dictionary, const DisplayItem &item)
{
    const auto name = dictionary.constFind(ElementDictionaryForm::EntityNameKey);
    if (name == dictionary.constEnd())
        return true;
    const ManagedObjectContext *context = item.managedObjectContext();
    if (!context || name->typeId() != QMetaType::QString)
        return false;
    const EntityDescription *named = context->model().entity(name->toString());
    const EntityDescription *element = context->model().entity(DisplayItemEntity);
    return named && element && named->isKindOfEntity(element);
}

QVariantMap relationshipsOf(DisplayItem &item)
{
    QVariantMap relationships;
    if (CalendarImage *picture = item.backgroundImage())
        relationships.insert(ElementDictionaryForm::BackgroundImageKey, picture->dictionaryRepresentation());
    return relationships;
}

} // namespace

QVariantMap ElementDictionaryForm::write(DisplayItem &item)
{
    return {{InternalKey, item.storedValues(AttributeUse::Copied)},
            {RelationshipsKey, relationshipsOf(item)},
            {ShowOnAllPagesKey, item.isShowingOnAllLayoutPages()}};
}

bool ElementDictionaryForm::read(DisplayItem &item, const QVariantMap &dictionary)
{
    const QVariant internal = dictionary.value(InternalKey);
    const QVariant relationships = dictionary.value(RelationshipsKey);
    if (!namesElementEntity(dictionary, item)) {
        qCWarning(elementsLog, "DisplayItem::setFromDictionaryRepresentation: a dictionary naming \"%s\" refused",
                  qPrintable(dictionary.value(EntityNameKey).toString()));
        return false;
    }
    {
        ElementGeometry &geometry = item.geometry();
        const NestingCounter::Scope noRedraw = item.redraw().suppressingNeedsDisplay();
        const NestingCounter::Scope noDrawing = item.redraw().suppressingDrawing();
        const NestingCounter::Scope noPoints = geometry.suppressingPointGen();
        const NestingCounter::Scope noOutline = geometry.suppressingPathGen();
        const NestingCounter::Scope noMiddles = geometry.suppressingMiddleBasePointGen();
        const auto noOwnUndo = item.settingFromDictionary();
        if (isMapOrAbsent(internal))
            item.takeDictionaryValues(internal.toMap(), AttributeUse::Copied);
        if (isMapOrAbsent(relationships))
            item.setRelationshipsFromDictionaryRep(relationships.toMap());
    }
    item.geometry().makeMiddleBasePoints();
    item.calcVisPoints();
    item.needsDisplay();
    return true;
}

void ElementDictionaryForm::readRelationships(DisplayItem &item, const QVariantMap &relationships)
{
    const QVariant entry = relationships.value(BackgroundImageKey);
    if (entry.typeId() != QMetaType::QVariantMap)
        return;
    CalendarImage *picture = item.backgroundImage();
    if (!picture) {
        picture = item.managedObjectContext()->insertNewObject<CalendarImage>(CalendarImageEntity);
        item.setBackgroundImage(picture);
    }
    picture->setFromDictionaryRepresentation(entry.toMap());
}

QVariantMap ElementDictionaryForm::appearance(DisplayItem &item)
{
    return {{InternalKey, item.storedValues(AttributeUse::Appearance)}, {RelationshipsKey, relationshipsOf(item)}};
}

QVariantMap ElementDictionaryForm::modelDefaultAppearance(const DisplayItem &item)
{
    QVariantMap defaults;
    for (const QString &key : item.attributeTable().appearanceKeys())
        defaults.insert(key, item.defaultAttributeValueForKey(key));
    return {{InternalKey, defaults}};
}

bool ElementDictionaryForm::isPastableEntityName(const QString &name)
{
    // Event boxes have no dictionary form; the base entity is no kind of its own.
    static const QStringList pastable{NoteDisplayEntity};
    return pastable.contains(name);
}

DisplayItem *ElementDictionaryForm::insert(const QVariantMap &dictionary, ManagedObjectContext *context)
{
    const QVariant name = dictionary.value(EntityNameKey);
    if (!context || name.typeId() != QMetaType::QString || !isPastableEntityName(name.toString())) {
        qCWarning(elementsLog, "DisplayItem::insertFromDictionaryRepresentation: refused a dictionary naming \"%s\"",
                  qPrintable(name.toString()));
        return nullptr;
    }
    auto *item = context->insertNewObject<DisplayItem>(name.toString());
    if (item)
        item->setFromDictionaryRepresentation(dictionary);
    return item;
}
