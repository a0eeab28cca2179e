#include "model/AttributeTable.h"

#include "model/AttributeRow.h"
#include "model/CopyKeyValue.h"
#include "platform/store/EntityDescription.h"

namespace {

QHash<QString, const AttributeTable *> &tablesByEntity()
{
    static QHash<QString, const AttributeTable *> tables;
    return tables;
}

QStringList keysOf(const QList<const AttributeRow *> &rows, AttributeUse use, bool stored)
{
    QStringList keys;
    for (const AttributeRow *row : rows) {
        if (row->is(use))
            keys << (stored ? row->storedKey().name() : row->name());
    }
    return keys;
}

} // namespace

void AttributeTable::add(const AttributeRow *row)
{
    m_rows.append(row);
    for (const QString &name : {row->name(), row->storedKey().name()}) {
        const AttributeRow *&entry = m_byName[name];
        if (entry && entry != row)
            m_repeatedNames << name;
        entry = row;
    }
}

QStringList AttributeTable::copyKeys() const
{
    return keysOf(m_rows, AttributeUse::Copied, true);
}

QStringList AttributeTable::appearanceKeys() const
{
    return keysOf(m_rows, AttributeUse::Appearance, true);
}

QStringList AttributeTable::observableKeys() const
{
    return keysOf(m_rows, AttributeUse::Observable, false);
}

QString AttributeTable::firstUnfitKey(const QVariantMap &values, AttributeUse use) const
{
    for (const AttributeRow *row : m_rows) {
        if (!row->is(use))
            continue;
        const auto found = values.constFind(row->storedKey().name());
        if (found == values.constEnd())
            continue;
        QVariant value = *found;
        if (!row->copyKind() || !acceptCopyValue(*row->copyKind(), value))
            return found.key();
    }
    return {};
}

QStringList AttributeTable::problemsWith(const EntityDescription &entity) const
{
    QStringList problems;
    for (const QString &name : m_repeatedNames)
        problems << QStringLiteral("%1: \"%2\" has more than one row").arg(entity.name(), name);
    for (const AttributeRow *row : m_rows)
        problems << row->problemsWith(entity);
    for (const AttributeDescription *attribute : entity.attributes()) {
        if (!attribute->transient && !m_byName.contains(attribute->name))
            problems << QStringLiteral("%1.%2 of the model has no row").arg(entity.name(), attribute->name);
    }
    return problems;
}

const AttributeTable &AttributeTable::forEntity(const EntityDescription *entity)
{
    static const AttributeTable empty;
    for (; entity; entity = entity->parent()) {
        if (const AttributeTable *table = tablesByEntity().value(entity->name()))
            return *table;
    }
    return empty;
}

void AttributeTable::registerForEntity(const QString &entityName, const AttributeTable &table)
{
    tablesByEntity().insert(entityName, &table);
}
