#pragma once

#include "model/AttributeRow.h"
#include "model/OVManagedObject.h"
#include "model/UndoableChange.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/TypedAttributeKey.h"

#include <functional>
#include <optional>
#include <type_traits>

// The stored key of an archived attribute, set up before the row that names it.
template<class Stored>
struct ArchiveKeyHolder
{
    TypedAttributeKey<Stored> archiveKey;
};

// A value the entity keeps archived in a stored attribute (a colour in
// "fillColorData", a title in "titleAttributedStringData"), under the key its
// users read ("fillColor"). When the model declares that key as the decoded
// cache of the archive ("cacheOf"), OVManagedObject::decodedValue() decodes
// once and the store drops the cache with every change of the archive;
// fallback() is the value while nothing readable is stored. Dictionaries carry
// the archive.
template<class Entity, class Decoded, class Stored = QByteArray>
class ArchivedAttribute final : private ArchiveKeyHolder<Stored>, public AttributeKey, public AttributeRow
{
public:
    using AttributeKey::name;

    ArchivedAttribute(AttributeTable *table, const char *name, const char *storedName,
                      AttributeUse use = AttributeUse::Plain)
        : ArchiveKeyHolder<Stored>{TypedAttributeKey<Stored>(QString::fromLatin1(storedName))}
        , AttributeKey(QString::fromLatin1(name))
        , AttributeRow(table, *this, this->archiveKey, nullptr, use, kind())
    {
    }

    template<class Parameter>
    ArchivedAttribute(AttributeTable *table, const char *name, const char *storedName,
                      void (Entity::*setter)(Parameter), const char *undoActionName,
                      AttributeUse use = AttributeUse::Plain, std::optional<Decoded> fallback = std::nullopt)
        : ArchiveKeyHolder<Stored>{TypedAttributeKey<Stored>(QString::fromLatin1(storedName))}
        , AttributeKey(QString::fromLatin1(name))
        , AttributeRow(table, *this, this->archiveKey, undoActionName, use, kind())
        , m_setter([setter](Entity &entity, const Decoded &value) { (entity.*setter)(value); })
        , m_fallback(std::move(fallback))
    {
    }

    // Stored as archived data, so that OVManagedObject's decoding applies;
    // otherwise (a string of dates) the entity reads it its own way.
    static constexpr bool isArchive = std::is_same_v<Stored, QByteArray>;

    const TypedAttributeKey<Stored> &stored() const { return this->archiveKey; }
    // Made when asked for: a default font needs the running application.
    Decoded fallback() const { return m_fallback.value_or(Decoded()); }

    UndoManager::Action restoring(Entity &entity, Decoded old) const
    {
        return UndoableChange::callOn(entity, [this, old](Entity &self) {
            if (m_setter)
                m_setter(self, old);
            else if constexpr (isArchive)
                self.setUndoably(*this, old);
        });
    }

    // The archive as it came; its decoded cache goes with the change.
    void applyCopiedValue(OVManagedObject &object, const QVariant &value) const override
    {
        object.setValueForKey(value, stored());
    }

    // Takes the decoded value only: an archive goes through the stored key.
    bool setBoundValue(OVManagedObject &object, const QVariant &value) const override
    {
        if (value.metaType() != QMetaType::fromType<Decoded>())
            return false;
        auto &entity = static_cast<Entity &>(object);
        if (m_setter)
            m_setter(entity, value.value<Decoded>());
        else if constexpr (isArchive)
            entity.setUndoably(*this, value.value<Decoded>());
        else
            return false;
        return true;
    }

    std::optional<QVariant> decodedValue(const OVManagedObject &object) const override
    {
        if constexpr (isArchive)
            return QVariant::fromValue(object.decodedValue(*this));
        else
            return std::nullopt;
    }

    QStringList problemsWith(const EntityDescription &entity) const override
    {
        QStringList problems;
        const QString archive = attributeProblem(entity, stored().name(), &AttributeValue<Stored>::holdsType,
                                                 Storage::Stored);
        if (!archive.isEmpty())
            problems << archive;
        const AttributeDescription *cache = entity.attribute(name());
        const AttributeDescription *source = entity.attribute(stored().name());
        if (cache && (!source || source->decodedCache != cache))
            problems << QStringLiteral("%1.%2 must be declared the cache of %3").arg(entity.name(), name(), stored().name());
        return problems;
    }

private:
    static std::optional<CopyKeyKind> kind()
    {
        if constexpr (std::is_same_v<Stored, QString>)
            return CopyKeyKind::String;
        else
            return copyKeyKindOf<Decoded>();
    }

    std::function<void(Entity &, const Decoded &)> m_setter;
    std::optional<Decoded> m_fallback;
};
