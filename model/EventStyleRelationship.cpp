#include "model/EventStyleRelationship.h"

#include "model/DisplayStyle.h"
#include "model/Event.h"
#include "platform/store/ManagedObjectContext.h"

namespace {

const QString DisplayStyleKey = QStringLiteral("displayStyle");
const QString RelationshipsKey = QStringLiteral("relationships");

} // namespace

QVariantMap relationshipsWithDisplayStyle(QVariantMap relationships, const DisplayStyle *style)
{
    if (style)
        relationships.insert(DisplayStyleKey, style->dictionaryRepresentation());
    return relationships;
}

QVariantMap appearanceWithDisplayStyle(QVariantMap appearance, const DisplayStyle *style)
{
    appearance.insert(RelationshipsKey, relationshipsWithDisplayStyle(appearance.value(RelationshipsKey).toMap(), style));
    return appearance;
}

DisplayStyle *displayStyleInsertedWhenMissing(Event &event)
{
    if (DisplayStyle *style = event.displayStyle())
        return style;
    ManagedObjectContext *context = event.managedObjectContext();
    if (!context)
        return nullptr;
    event.setDisplayStyle(context->insertNewObject<DisplayStyle>(QStringLiteral("DisplayStyle")));
    return event.displayStyle();
}

void readDisplayStyleRelationship(Event &event, const QVariantMap &relationships)
{
    const QVariant entry = relationships.value(DisplayStyleKey);
    if (!entry.isValid())
        return;
    if (entry.typeId() != QMetaType::QVariantMap) {
        qWarning("readDisplayStyleRelationship: the display style entry is no dictionary; ignored");
        return;
    }
    if (DisplayStyle *style = displayStyleInsertedWhenMissing(event))
        style->setFromDictionaryRepresentation(entry.toMap());
}
