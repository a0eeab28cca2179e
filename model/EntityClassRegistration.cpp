#include "model/EntityClassRegistration.h"

#include "platform/store/ManagedObjectModel.h"

void checkAttributeTable(const AttributeTable &table, const QString &entityName)
{
    const EntityDescription *entity = ManagedObjectModel::shared()->entity(entityName);
    const QStringList problems =
        entity ? table.problemsWith(*entity) : QStringList{QStringLiteral("the model has no entity \"%1\"").arg(entityName)};
    if (!problems.isEmpty())
        qFatal("The attribute table of %s does not fit the model:\n%s", qPrintable(entityName),
               qPrintable(problems.join(QLatin1Char('\n'))));
}
