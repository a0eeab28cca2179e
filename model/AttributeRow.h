#pragma once

#include "model/AttributeUse.h"
#include "model/CopyKeyValue.h"
#include "platform/store/AttributeDescription.h"
#include "platform/store/AttributeKey.h"

#include <QStringList>
#include <QVariant>

#include <optional>

class AttributeTable;
class EntityDescription;
class OVManagedObject;

// One row of an entity's attribute table: the key of one attribute, the undo
// action name of its setter, the setter itself and what the attribute takes
// part in (AttributeUse). The typed rows (Attribute, ArchivedAttribute,
// ComputedAttribute) add the C++ type of the value; this is what the generic
// code (dictionaries, validation, the check against the model) sees of them.
class AttributeRow
{
public:
    AttributeRow(const AttributeRow &) = delete;
    AttributeRow &operator=(const AttributeRow &) = delete;

    // The key the entity's users read and observe ("shadowColor").
    const AttributeKey &key() const { return m_key; }
    const QString &name() const { return m_key.name(); }
    // Where the value is stored: the archive of a decoded value
    // ("shadowColorData"), else the key itself. Dictionaries carry this one.
    const AttributeKey &storedKey() const { return m_storedKey; }
    // The key of "UndoActionStrings" that names the setter's undo step; null
    // for a step without a name of its own.
    const char *undoActionName() const { return m_undoActionName; }
    bool is(AttributeUse use) const { return includes(m_use, use); }
    // How a dictionary value of the stored key is checked; none when the
    // entity reads such dictionaries itself.
    std::optional<CopyKeyKind> copyKind() const { return m_copyKind; }

    // Sets a dictionary value, checked against copyKind() and validated,
    // through the row's setter (its own undo rules apply), or as it is when
    // the row has none.
    virtual void applyCopiedValue(OVManagedObject &object, const QVariant &value) const = 0;
    // Sets a value as the row's users hold it (a colour, not its archive), the
    // way a view bound to the key writes: checked against the row's kind,
    // validated, then through the row's setter, so the change is the
    // setter's undo step with its name. Answers whether the value was taken.
    virtual bool setBoundValue(OVManagedObject &object, const QVariant &value) const = 0;
    // The value as the row's users read it where that differs from what is
    // stored (a decoded archive); nothing for the rest.
    virtual std::optional<QVariant> decodedValue(const OVManagedObject &) const { return std::nullopt; }
    // Every way the row disagrees with the entity of the model description.
    virtual QStringList problemsWith(const EntityDescription &entity) const = 0;

protected:
    AttributeRow(AttributeTable *table, const AttributeKey &key, const AttributeKey &storedKey,
                 const char *undoActionName, AttributeUse use, std::optional<CopyKeyKind> copyKind);
    virtual ~AttributeRow() = default;

    enum class Storage {
        Stored,
        Transient,
        Either,
    };
    // What is wrong with the entity's attribute `name` for the row: missing,
    // of a type `holdsType` refuses, or stored where it must not be (or the
    // other way round). Empty when it fits.
    // Brings a bound value to the form of the row's kind (or, without one,
    // of `type`); false when it cannot be.
    static bool acceptBoundValue(std::optional<CopyKeyKind> kind, QMetaType type, QVariant &value);
    static QString attributeProblem(const EntityDescription &entity, const QString &name,
                                    bool (*holdsType)(AttributeType), Storage storage);

private:
    const AttributeKey &m_key;
    const AttributeKey &m_storedKey;
    const char *m_undoActionName;
    AttributeUse m_use;
    std::optional<CopyKeyKind> m_copyKind;
};
