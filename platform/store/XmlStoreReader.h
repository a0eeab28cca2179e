#pragma once

#include "platform/store/AttributeValues.h"
#include "platform/store/DataValueEdits.h"
#include "platform/store/ManagedObjectClassRegistry.h"
#include "platform/store/ManagedObjectModel.h"
#include "platform/store/ObjectArena.h"
#include "platform/store/ObjectNumbers.h"
#include "platform/store/RecentObjects.h"
#include "platform/store/SharedDecodedValues.h"

#include <QHash>
#include <QString>

#include <array>
#include <deque>
#include <optional>

#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

class FolderHandle;
class ManagedObject;
class QFile;
class QIODevice;
class XmlStoreTokenizer;

// Reads a document store file, of the current format or of the first one,
// into objects that belong to no context yet.
// Everything is checked before anything is handed over: the XML itself (no
// document type declarations, hence no entities), the format version, the
// entities and property names against the model, every value against its
// type, every reference against the objects of the file and against its
// inverse. An error names the line where it was found.
class XmlStoreReader
{
public:
    explicit XmlStoreReader(std::shared_ptr<const ManagedObjectModel> model);
    ~XmlStoreReader();

    // The store file at `path` (its last component no link), or the entry
    // `name` of a folder held open.
    bool read(const QString &path, QString *error);
    bool read(const FolderHandle &folder, const QString &name, QString *error);

    QString storeIdentifier() const { return m_storeIdentifier; }
    quint64 nextNumber() const { return m_nextNumber; }
    std::vector<std::shared_ptr<ManagedObject>> takeObjects() { return std::move(m_objects); }
    // How many of the objects read are of each entity.
    std::vector<std::pair<const EntityDescription *, qsizetype>> objectCounts() const;

private:
    struct Reference;

    bool readOpened(std::variant<std::unique_ptr<QFile>, QString> opened, const QString &name, QString *error);
    struct Vocabulary;
    static const Vocabulary &vocabulary(int format);
    bool parse(QIODevice *file, QString *error);
    // Each answers what is wrong with the element, if anything; the element
    // readers leave the stream at the element's end.
    std::optional<QString> readRoot(const XmlStoreTokenizer &xml);
    std::optional<QString> readObject(const XmlStoreTokenizer &xml);
    std::optional<QString> readAttribute(XmlStoreTokenizer &xml);
    std::optional<QString> readRelationship(XmlStoreTokenizer &xml);
    struct EntityReading;
    // A new object of the reading's entity.
    static std::shared_ptr<ManagedObject> madeObject(EntityReading &reading);
    // At the end of an object: its values into the arena, or shared with an
    // object of its entity read shortly before that holds the same.
    void settleValues();
    // The data an element of edits stands for, from m_script and the given
    // bytes in m_textBytes; invalid when they make none.
    QVariant editedValue(const AttributeDescription *attribute);
    // The text of the element the stream is at, into m_textBytes; the stream
    // is left at the element's end.
    std::optional<QString> readElementText(XmlStoreTokenizer &xml);
    // Looked up from the one after the last found: files keep the model's
    // order of an entity's properties, and a few entities' objects take turns
    // (an entity's name is compared with the last found first). An
    // attribute is looked up from the one that followed the object's last
    // attribute in the file before: objects of one entity mostly give the
    // same few of its dozens of attributes, so that is nearly always it.
    const EntityDescription *entityNamed(QByteArrayView name);
    const AttributeDescription *attributeNamed(QByteArrayView name);
    const RelationshipDescription *relationshipNamed(QByteArrayView name);
    // A fault found once the whole file is read, at the element that starts
    // at `position` of it.
    struct Fault
    {
        quint32 position = 0;
        QString message;
    };
    bool numbersAreDistinct(Fault *fault);
    bool resolveReferences(Fault *fault);
    // Sets the inverse of the relationship `reference` names, a side files
    // leave out (always a to-one: a to-many side is always written); false
    // when it is set to another object already.
    static bool setUnwrittenSide(const Reference &reference, ManagedObject *target);
    // Both sides of the relationship are among those checkInverses compares.
    void markForInverseCheck(const RelationshipDescription *relationship);
    bool checkInverses(Fault *fault) const;

    std::shared_ptr<const ManagedObjectModel> m_model;
    QString m_storeIdentifier;
    quint64 m_nextNumber = 1;
    // Null until the root element names the format.
    const Vocabulary *m_vocabulary = nullptr;
    int m_format = 0;
    ManagedObject *m_current = nullptr;
    qsizetype m_lastEntity = 0;
    // The current object's last attribute's slot plus one; 0 before its first.
    qsizetype m_previousAttribute = 0;
    qsizetype m_lastRelationship = 0;
    // One buffer for every element's text as read.
    std::string m_textBytes;
    std::string m_script;
    SharedDecodedValues m_values;
    struct RepeatedValue
    {
        AttributeType type;
        QVariant value;
    };
    QHash<quint64, RepeatedValue> m_repeatedValues;
    LastDataValues m_lastData;
    // The data values read as edits (styled titles), side by side, and the
    // bytes each gives, decoded into the same array.
    SharedTextBlocks<QByteArray> m_editedData;
    QByteArray m_givenBytes;
    ObjectNumbers m_numbers;
    // The relationships a file gave in a way that may not match their
    // inverses: a handful at most.
    std::vector<const RelationshipDescription *> m_unsureSides;
    // Each entity's class, looked up once for all its objects, and the block
    // they are made in, each block twice the size of the one before up to
    // a bound: how many objects a file holds of each is known only at its
    // end. And the values of its last few objects of different values: an
    // object holding the same values as one of them shares their block (the
    // looks of a calendar's events are mostly copies of one).
    struct EntityReading
    {
        ManagedObjectClassRegistry::Makers makers;
        std::optional<ObjectBlockAllocator<ManagedObject>> block;
        size_t nextBlockSize = 0;
        // For each slot plus one (0: an object's start), the slot of the
        // attribute the file gave after it last.
        std::vector<qsizetype> attributeAfter;
        // Those whose model default changed after the file's format: the
        // objects start with the default as of the file.
        std::vector<const AttributeDescription *> changedDefaults;
        qsizetype objectCount = 0;
        std::array<AttributeValues, 4> recentValues;
        size_t nextRecent = 0;
        // Those an object of the file may hold the values of.
        RecentObjects recentObjects;
    };
    std::unordered_map<const EntityDescription *, EntityReading> m_entityReadings;
    EntityReading *m_currentReading = nullptr;
    // As many objects as the file's size can hold.
    qint64 m_mostObjects = 0;
    quint64 m_highestNumber = 0;
    std::vector<std::shared_ptr<ManagedObject>> m_objects;
    // The objects' to-one slots and values, and the block their values are
    // first given into.
    ObjectArena m_pieces;
    AttributeValues m_spareValues;
    // Where each object's element starts in the file.
    std::vector<quint32> m_objectPositions;
    // Grown a piece at a time rather than copied to twice their size: a
    // year of events gives hundreds of thousands, and each doubling would
    // be fresh memory for the system to hand over.
    std::deque<Reference> m_references;
    // The objects the to-many references name, each reference's in a row.
    std::deque<quint64> m_targets;
};
