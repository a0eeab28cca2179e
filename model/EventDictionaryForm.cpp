/*
 * Turns an event into a nested map of attribute values and relationships, and fills an event from
 * such a map. Reading checks the entity name and the shape of both parts before it touches the
 * event, then takes the values and after them the relationships within one undo group. Inserting
 * makes the entity first, fills it through the event's own method and deletes it again if the
 * dictionary is refused.
 */
#include "model/EventDictionaryForm.h"

#include "model/Event.h"
#include "model/ModelConstants.h"
#include "model/ModelLog.h"
#include "model/OVManagedObjectContext.h"
#include "platform/store/ManagedObjectContext.h"

#include <QScopedValueRollback>

namespace {


// A dictionary that names no entity is accepted. One that does must name, as a string, an entity
// the context's model knows to be Event or a kind of it, so without a context any name is refused.
bool namesEventEntity(const QVariantMap &dictionary, const ManagedObjectContext *context)
{
    const auto entityName = dictionary.constFind(EntityNameKey);
    if (entityName == dictionary.constEnd())
        return true;
    const EntityDescription *event = context ? context->model().entity(QStringLiteral("Event")) : nullptr;
    const EntityDescription *named = context && entityName->typeId() == QMetaType::QString
        ? context->model().entity(entityName->toString())
        : nullptr;
    return event && named && named->isKindOfEntity(event);
}

// An absent part is fine because it converts to an empty map; a value of another type would do so
// too and silently lose its content, hence the check.
bool isMapOrAbsent(const QVariant &value)
{
    return !value.isValid() || value.typeId() == QMetaType::QVariantMap;
}

} // namespace

QVariantMap EventDictionaryForm::valuesForKeys(const Event &event, const QStringList &keys)
{
    QVariantMap values;
    for (const QString &key : keys)
        values.insert(key, event.valueForKey(key));
    return values;
}

QVariantMap EventDictionaryForm::write(const Event &event)
{
    return write(event, event.dictionaryRepOfRelationships());
}

QVariantMap EventDictionaryForm::write(const Event &event, const QVariantMap &relationships)
{
    return {{InternalKey, valuesForKeys(event, Event::copyKeys())}, {RelationshipsKey, relationships}};
}

bool EventDictionaryForm::read(Event &event, const QVariantMap &dictionary, AttributeUse use)
{
    const QVariant internal = dictionary.value(InternalKey);
    const QVariant relationships = dictionary.value(RelationshipsKey);
    if (!namesEventEntity(dictionary, event.managedObjectContext()) || !hasReadableParts(dictionary)) {
        qCWarning(modelLog, "Event::setFromDictionaryRepresentation: not an event's dictionary; ignored");
        return false;
    }
    ManagedObjectContext *context = event.managedObjectContext();
    // Both guards must live to the end of the method so that the relationships are covered too.
    // Locals go in reverse order, so the flag drops back before the undo group closes.
    const UndoManager::Grouping oneStep(context ? context->undoManager() : nullptr);
    const QScopedValueRollback inSetFromDict(event.m_eventInSetFromDict, true);
    const QVariantMap values = internal.toMap();
    event.takeDictionaryValues(values, use);
    // The plain title must stay the title's text, whatever the dictionary says.
    const Event::Attributes &attributes = Event::keys();
    // Either key may have just overwritten the plain title, so it is set again from the title as
    // it stands after all values are taken.
    if (values.contains(attributes.titleAttributedString.stored().name())
        || values.contains(attributes.searchableTitle.name()))
        event.setSearchableTitle(event.title());
    event.setRelationshipsFromDictionaryRep(relationships.toMap());
    return true;
}

bool EventDictionaryForm::hasReadableParts(const QVariantMap &dictionary)
{
    return isMapOrAbsent(dictionary.value(InternalKey)) && isMapOrAbsent(dictionary.value(RelationshipsKey));
}

Event *EventDictionaryForm::insert(const QVariantMap &dictionary, OVManagedObjectContext *context)
{
    static const QStringList insertable{QStringLiteral("CalendarEvent"), QStringLiteral("DetachedEvent")};
    const QVariant entityName = dictionary.value(EntityNameKey);
    if (!context || entityName.typeId() != QMetaType::QString || !insertable.contains(entityName.toString())) {
        qCWarning(modelLog, "Event::insertFromDictionaryRepresentation: refused a dictionary naming \"%s\"",
                  qPrintable(entityName.toString()));
        return nullptr;
    }
    auto *event = context->insertNewObject<Event>(entityName.toString());
    if (!event)
        return nullptr;
    // Runs before the dictionary is read, so the dictionary's values are laid over whatever this
    // sets up.
    event->minimalSetupAfterInsert();
    if (!event->setFromDictionaryRepresentation(dictionary)) {
        // A refused dictionary leaves no empty event behind.
        context->deleteObject(event);
        return nullptr;
    }
    return event;
}
