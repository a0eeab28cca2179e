#pragma once

#include "model/AttributeUse.h"
#include "model/UndoableChange.h"
#include "platform/archive/Archive.h"
#include "platform/store/ManagedObject.h"
#include "platform/values/NestingCounter.h"

#include <QString>
#include <QVariant>

#include <type_traits>

class AttributeTable;
template<class Entity, class T>
class Attribute;
template<class Entity, class Decoded, class Stored>
class ArchivedAttribute;

// Base of the program's entities: their attribute table (AttributeTable,
// registered with the entity's class), the one undoable setter, the generic
// reading of their dictionary forms, and two nesting counters (never stored,
// zero for every new or loaded object) that let callers stop the object's
// own setters from registering undo, or only from naming the step.
class OVManagedObject : public ManagedObject
{
public:
    void suppressCustomUndoReg() { m_suppressCustomUndoReg.raise(); }
    void unsuppressCustomUndoReg() { m_suppressCustomUndoReg.lower(); }
    // The two above for the length of a scope.
    [[nodiscard]] NestingCounter::Scope suppressingCustomUndoReg() { return m_suppressCustomUndoReg.raised(); }
    bool customUndoRegSuppressed() const { return m_suppressCustomUndoReg.isRaised(); }

    void suppressCustomUndoActionNames() { m_suppressCustomUndoNameReg.raise(); }
    void unsuppressCustomUndoActionNames() { m_suppressCustomUndoNameReg.lower(); }
    [[nodiscard]] NestingCounter::Scope suppressingCustomUndoActionNames()
    {
        return m_suppressCustomUndoNameReg.raised();
    }
    // Also true while the undo manager undoes or redoes, so undoing never
    // renames the step being undone.
    bool customUndoNameRegSuppressed() const;

    // Whether the object's undo manager is replaying a step now.
    bool isUndoingOrRedoing() const;

    // Whether the object's own setters register their undo steps now: not
    // while suppressed. Entities narrow it (an event only once live).
    virtual bool registersOwnUndo() const { return !customUndoRegSuppressed(); }

    // The attribute table of the object's entity.
    const AttributeTable &attributeTable() const;

    // A missing value of a row that defaults when null becomes the model's
    // default; everything else passes.
    bool validateValueForKey(QVariant &value, const QString &key) override;

    // Bindings: an archived row's key reads decoded; the rows' keys, computed
    // ones included, are the entity's; a write goes through the row
    // (AttributeRow::setBoundValue).
    QVariant valueForKey(const QString &key) const override;
    bool hasKey(const QString &key) const override;
    bool setBoundValue(const QVariant &value, const QString &key) override;

    // The undoable setter: one undo step, named by the row's action name (or
    // the one given), that calls the row's setter with the old value; see
    // UndoableChange for when nothing is registered.
    template<class Entity, class T>
    void setUndoably(const Attribute<Entity, T> &row, const std::type_identity_t<T> &newValue)
    {
        setUndoably(row, newValue, row.undoActionName());
    }
    template<class Entity, class T>
    void setUndoably(const Attribute<Entity, T> &row, const std::type_identity_t<T> &newValue,
                     const char *actionNameKey)
    {
        const UndoableChange step(*this, row.restoring(static_cast<Entity &>(*this), value(row)), actionNameKey);
        setValue(row, newValue);
    }

    // Archived values. Read: the cached decoded value, else the archive
    // decoded once (the row's fallback when nothing readable is stored).
    // Written: archived into the stored key, the decoded cache kept as given.
    template<class Entity, class Decoded>
    Decoded decodedValue(const ArchivedAttribute<Entity, Decoded, QByteArray> &row) const;
    template<class Entity, class Decoded>
    void setDecodedValue(const ArchivedAttribute<Entity, Decoded, QByteArray> &row, const Decoded &decoded);
    // Undo puts back exactly what was stored, an archive never stored
    // included, and redo the value given.
    template<class Entity, class Decoded>
    void setUndoably(const ArchivedAttribute<Entity, Decoded, QByteArray> &row, const std::type_identity_t<Decoded> &decoded)
    {
        const UndoableChange step(*this, restoringArchive(static_cast<Entity &>(*this), row), row.undoActionName());
        setDecodedValue(row, decoded);
    }
    // The stored archive, or the fallback's archive while nothing is stored.
    template<class Entity, class Decoded>
    QByteArray archiveOrFallback(const ArchivedAttribute<Entity, Decoded, QByteArray> &row) const;

protected:
    template<class Entity, class Decoded>
    static UndoManager::Action restoringArchive(Entity &self, const ArchivedAttribute<Entity, Decoded, QByteArray> &row)
    {
        if (self.primitiveValueForKey(row.stored()).isValid())
            return row.restoring(self, self.decodedValue(row));
        return UndoableChange::callOn(self, [&row](Entity &entity) {
            const UndoableChange step(entity, row.restoring(entity, entity.decodedValue(row)), row.undoActionName());
            entity.setValue(row.stored(), QByteArray());
        });
    }

    // The stored values of the rows with `use`, by their stored keys, as the
    // dictionary forms carry them.
    QVariantMap storedValues(AttributeUse use) const;
    // Takes the values of the rows with `use` from a dictionary form, in the
    // table's order: each checked against its row's kind and validated (a
    // value that fails is skipped, with a log line), then set through the
    // row's setter.
    void takeDictionaryValues(const QVariantMap &values, AttributeUse use);

private:
    NestingCounter m_suppressCustomUndoReg;
    NestingCounter m_suppressCustomUndoNameReg;
};

template<class Entity, class Decoded>
Decoded OVManagedObject::decodedValue(const ArchivedAttribute<Entity, Decoded, QByteArray> &row) const
{
    const QVariant &cached = primitiveValueForKey(row);
    if (cached.isValid())
        return cached.template value<Decoded>();
    const QVariant &archive = primitiveValueForKey(row.stored());
    const std::optional<QVariant> decoded =
        archive.isValid() ? Archive::decode(archive.toByteArray()) : std::optional<QVariant>();
    const Decoded value = decoded && decoded->metaType() == QMetaType::fromType<Decoded>() ? decoded->template value<Decoded>()
                                                                                        : row.fallback();
    setDecodedCache(QVariant::fromValue(value), row);
    return value;
}

template<class Entity, class Decoded>
void OVManagedObject::setDecodedValue(const ArchivedAttribute<Entity, Decoded, QByteArray> &row, const Decoded &decoded)
{
    const std::optional<QByteArray> archive = Archive::encode(QVariant::fromValue(decoded));
    setValue(row.stored(), archive.value_or(QByteArray()));
    setDecodedCache(QVariant::fromValue(decoded), row);
}

template<class Entity, class Decoded>
QByteArray OVManagedObject::archiveOrFallback(const ArchivedAttribute<Entity, Decoded, QByteArray> &row) const
{
    const QVariant &archive = primitiveValueForKey(row.stored());
    if (archive.isValid())
        return archive.toByteArray();
    return Archive::encode(QVariant::fromValue(row.fallback())).value_or(QByteArray());
}
