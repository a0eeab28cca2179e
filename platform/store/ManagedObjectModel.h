#pragma once

#include "platform/store/EntityDescription.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

// The entities of the program's object graph, read from a model description:
//   <model version="1">
//     <entity name="Event" parent="...">
//       <attribute name="note" type="string" default="..." transient="yes"/>
//       <attribute name="noteLook" type="variant" transient="yes" cacheOf="noteData"/>
//       <attribute name="shown" type="bool" default="1"
//                  formerDefault="0" formerDefaultBeforeFormat="3"/>
//       <attribute name="skipped" type="string" default=""
//                  formerDefaultBeforeFormat="5"/>  (before, no default)
//       <relationship name="calendar" destination="Calendar" inverse="events"
//                     toMany="no" deleteRule="nullify|cascade|deny"/>
//     </entity>
//   </model>
// A model is immutable once loaded and shared by every context of the process.
class ManagedObjectModel
{
public:
    // The program's own model (":/model/OrvaneModel.xml"), loaded on first use.
    static std::shared_ptr<const ManagedObjectModel> shared();
    // Null (and `error` set) when the description is malformed or inconsistent.
    static std::shared_ptr<const ManagedObjectModel> fromXml(const QByteArray &xml, QString *error);

    const EntityDescription *entity(const QString &name) const { return m_entitiesByName.value(name); }
    const QList<const EntityDescription *> &entities() const { return m_entities; }

private:
    bool resolve(QString *error);
    static bool linkDecodedCaches(EntityDescription &entity, QString *error);
    static bool resolveBorrowings(EntityDescription &entity, QString *error);
    static bool resolveWorkedOutAttributes(EntityDescription &entity, QString *error);

    std::vector<std::unique_ptr<EntityDescription>> m_ownedEntities;
    QList<const EntityDescription *> m_entities;
    QHash<QString, const EntityDescription *> m_entitiesByName;
};
