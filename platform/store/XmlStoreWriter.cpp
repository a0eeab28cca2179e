#include "platform/store/XmlStoreWriter.h"

#include "platform/files/FolderSaveFile.h"
#include "platform/files/WholeWrite.h"
#include "platform/store/DataValueEdits.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/RecentObjects.h"
#include "platform/store/RepeatedDataValues.h"
#include "platform/store/StoreValueCodec.h"
#include "platform/store/XmlStoreFormat.h"

#include <QXmlStreamWriter>

#include <unordered_map>

namespace {

void appendId(QString &ids, quint64 number)
{
    if (!ids.isEmpty())
        ids += QLatin1Char(' ');
    ids += QLatin1Char('p');
    ids += QString::number(number);
}

// Empty data stays as it is: an element that names a repeated value is the
// one without text.
bool isRepeatable(const AttributeDescription &attribute, const QVariant &value)
{
    return attribute.type == AttributeType::Data && value.isValid() && !value.toByteArray().isEmpty();
}

// What the data values written so far let the next be written as.
struct DataWriting
{
    RepeatedDataValues repeated;
    LastDataValues last;
};

void writeData(QXmlStreamWriter &xml, const AttributeDescription &attribute, const QByteArray &bytes,
               LastDataValues &last)
{
    using namespace XmlStoreFormat;
    const QByteArray *earlier = last.of(&attribute);
    const std::optional<DataValueEdits::Edits> edits =
        earlier ? DataValueEdits::between(*earlier, bytes) : std::nullopt;
    if (edits)
        xml.writeAttribute(editsAttribute, QString::fromLatin1(edits->script));
    xml.writeCharacters(QString::fromLatin1((edits ? edits->given : bytes).toBase64()));
}

void writeAttribute(QXmlStreamWriter &xml, const AttributeDescription &attribute, const QVariant &value,
                    DataWriting &data)
{
    using namespace XmlStoreFormat;
    xml.writeStartElement(attributeElement);
    xml.writeAttribute(nameAttribute, attribute.name);
    if (!value.isValid()) {
        xml.writeAttribute(nilAttribute, yes);
        xml.writeEndElement();
        return;
    }
    if (isRepeatable(attribute, value)) {
        const QByteArray bytes = value.toByteArray();
        const std::optional<RepeatedDataValues::Writing> writing = data.repeated.write(bytes);
        if (writing)
            xml.writeAttribute(repeatedValueAttribute, QString::number(writing->number));
        if (!writing || writing->first)
            writeData(xml, attribute, bytes, data.last);
        data.last.remember(&attribute, bytes);
        xml.writeEndElement();
        return;
    }
    bool base64 = false;
    const QString text = StoreValueCodec::encode(attribute.type, value, &base64);
    // Data is always base64; only a string says when it is.
    if (base64 && attribute.type != AttributeType::Data)
        xml.writeAttribute(base64Attribute, yes);
    xml.writeCharacters(text);
    xml.writeEndElement();
}

// The last few objects of each entity written, for an object that holds the
// very values of one of them to be written as holding that one's.
class SameValuesBefore
{
public:
    // How many places back among the objects of its entity written so far
    // the one holding the object's values is, 0 when none; the object is
    // written after it. Only an object whose file values are those it holds
    // is written as another's: not one that borrows or works out values.
    int placesBack(const ManagedObject &object)
    {
        const EntityDescription *entity = object.entity();
        RecentObjects &recent = m_recent[entity];
        int found = 0;
        if (!entity->borrowsValues() && !entity->worksOutValues()) {
            for (int places = 1; !found && recent.back(places); ++places) {
                if (object.savesTheValuesOf(*recent.back(places)))
                    found = places;
            }
        }
        recent.add(&object);
        return found;
    }

private:
    std::unordered_map<const EntityDescription *, RecentObjects> m_recent;
};

} // namespace

bool XmlStoreWriter::write(const ManagedObjectContext &context, const FolderHandle &folder, const QString &name,
                           QString *error, qint64 largest)
{
    FolderSaveFile file(folder, name);
    QString reason;
    if (!file.open(&reason) || !writeObjects(context, file.file(), largest, &reason) || !file.commit(&reason)) {
        *error = QStringLiteral("cannot write %1: %2").arg(name, reason.isEmpty() ? file.file().errorString() : reason);
        return false;
    }
    return true;
}

bool XmlStoreWriter::writeObjects(const ManagedObjectContext &context, QFileDevice &file, qint64 largest,
                                  QString *reason)
{
    using namespace XmlStoreFormat;
    const QList<ManagedObject *> objects = context.registeredObjects();
    // Numbers of deleted objects are never handed out again, even after reopening.
    const quint64 next = context.m_nextNumber;
    DataWriting data;
    SameValuesBefore counted;
    for (const ManagedObject *object : objects) {
        if (counted.placesBack(*object))
            continue;
        for (const AttributeDescription *attribute : object->entity()->attributes()) {
            // Only data is written once for several: no other value is
            // looked at (or worked out) twice.
            if (attribute->type != AttributeType::Data)
                continue;
            QVariant workedOut;
            const QVariant *value = object->savedValue(attribute, workedOut);
            if (value && isRepeatable(*attribute, *value))
                data.repeated.count(value->toByteArray());
        }
    }

    WholeWrite::Device whole(file);
    QXmlStreamWriter xml(&whole);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(rootElement);
    xml.writeAttribute(formatAttribute, QString::number(version));
    xml.writeAttribute(storeAttribute, context.storeIdentifier());
    xml.writeAttribute(nextAttribute, QString::number(next));
    QString ids;
    SameValuesBefore written;
    for (const ManagedObject *object : objects) {
        if (file.pos() > largest) {
            *reason = QStringLiteral("the calendar is larger than the %1 MiB a document holds").arg(largest >> 20);
            return false;
        }
        const EntityDescription *entity = object->entity();
        xml.writeStartElement(objectElement);
        xml.writeAttribute(entityAttribute, entity->name());
        ids.clear();
        appendId(ids, object->m_number);
        xml.writeAttribute(idAttribute, ids);
        if (const int placesBack = written.placesBack(*object)) {
            xml.writeAttribute(sameValuesAttribute, QString::number(placesBack));
        } else {
            for (const AttributeDescription *attribute : entity->attributes()) {
                QVariant workedOut;
                if (const QVariant *value = object->savedValue(attribute, workedOut))
                    writeAttribute(xml, *attribute, *value, data);
            }
        }
        for (const RelationshipDescription *relationship : entity->relationships()) {
            if (!isWrittenSide(*relationship))
                continue;
            ids.clear();
            if (relationship->toMany) {
                for (const ManagedObject *member : object->members(relationship))
                    appendId(ids, member->m_number);
            } else if (const ManagedObject *target = object->m_toOne[size_t(relationship->slot)]) {
                appendId(ids, target->m_number);
            }
            if (ids.isEmpty())
                continue;
            xml.writeStartElement(relationshipElement);
            xml.writeAttribute(nameAttribute, relationship->name);
            xml.writeCharacters(ids);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    if (file.pos() > largest) {
        *reason = QStringLiteral("the calendar is larger than the %1 MiB a document holds").arg(largest >> 20);
        return false;
    }
    return !xml.hasError();
}
