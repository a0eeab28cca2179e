#include "model/EventLookRelationships.h"

#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/Event.h"
#include "model/ModelConstants.h"
#include "model/ModelLog.h"
#include "platform/store/ManagedObjectContext.h"

namespace {

const QString LookDisplayStyleKey = QStringLiteral("displayStyle");
const QString EventImageKey = QStringLiteral("eventImage");

QVariantMap relationshipsWithDisplayStyle(QVariantMap relationships, const DisplayStyle *style)
{
    if (style)
        relationships.insert(LookDisplayStyleKey, style->dictionaryRepresentation());
    return relationships;
}

// A dictionary entry, or nothing (and a log line) when it is of another kind.
std::optional<QVariantMap> dictionaryEntry(const QVariantMap &relationships, const QString &key)
{
    const QVariant entry = relationships.value(key);
    if (!entry.isValid())
        return std::nullopt;
    if (entry.typeId() != QMetaType::QVariantMap) {
        qCWarning(modelLog, "readLookRelationships: the \"%s\" entry is no dictionary; ignored", qPrintable(key));
        return std::nullopt;
    }
    return entry.toMap();
}

} // namespace

QVariantMap relationshipsWithLook(QVariantMap relationships, const Event &event)
{
    relationships = relationshipsWithDisplayStyle(relationships, event.displayStyle());
    if (auto *picture = dynamic_cast<CalendarImage *>(event.image()))
        relationships.insert(EventImageKey, picture->dictionaryRepresentation());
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
    event.setDisplayStyle(context->insertNewObject<DisplayStyle>(DisplayStyleEntity));
    return event.displayStyle();
}

void readLookRelationships(Event &event, const QVariantMap &relationships)
{
    if (const std::optional<QVariantMap> style = dictionaryEntry(relationships, LookDisplayStyleKey)) {
        if (DisplayStyle *own = displayStyleInsertedWhenMissing(event))
            own->setFromDictionaryRepresentation(*style);
    }
    const std::optional<QVariantMap> picture = dictionaryEntry(relationships, EventImageKey);
    if (!picture)
        return;
    auto *own = dynamic_cast<CalendarImage *>(event.image());
    DisplayStyle *style = displayStyleInsertedWhenMissing(event);
    if (!own && style) {
        own = event.managedObjectContext()->insertNewObject<CalendarImage>(CalendarImageEntity);
        if (own)
            own->setDayDisplayStyle(style);
    }
    if (own)
        own->setFromDictionaryRepresentation(*picture);
}
