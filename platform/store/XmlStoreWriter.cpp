#include "platform/store/XmlStoreWriter.h"

#include "platform/store/ManagedObject.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/StoreValueCodec.h"
#include "platform/store/XmlStoreFormat.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {

void writeReference(QXmlStreamWriter &xml, QLatin1StringView element, const QString &name, const QString &ids)
{
    xml.writeStartElement(element);
    xml.writeAttribute(XmlStoreFormat::nameAttribute, name);
    xml.writeCharacters(ids);
    xml.writeEndElement();
}

QString idText(quint64 number)
{
    return QLatin1Char('p') + QString::number(number);
}

} // namespace

bool XmlStoreWriter::write(const ManagedObjectContext &context, const QString &path, QString *error)
{
    using namespace XmlStoreFormat;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    const QList<ManagedObject *> objects = context.registeredObjects();
    // Numbers of deleted objects are never handed out again, even after reopening.
    const quint64 next = context.m_nextNumber;

    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(rootElement);
    xml.writeAttribute(formatAttribute, QString::number(version));
    xml.writeAttribute(storeAttribute, context.storeIdentifier());
    xml.writeAttribute(nextAttribute, QString::number(next));
    QString ids;
    for (const ManagedObject *object : objects) {
        const EntityDescription *entity = object->entity();
        xml.writeStartElement(objectElement);
        xml.writeAttribute(entityAttribute, entity->name());
        xml.writeAttribute(idAttribute, idText(object->m_number));
        for (const AttributeDescription *attribute : entity->attributes()) {
            const QVariant &value = object->m_attributes[size_t(attribute->slot)];
            if (attribute->transient || !value.isValid())
                continue;
            bool base64 = false;
            const QString text = StoreValueCodec::encode(attribute->type, value, &base64);
            xml.writeStartElement(attributeElement);
            xml.writeAttribute(nameAttribute, attribute->name);
            xml.writeAttribute(typeAttribute, StoreValueCodec::typeName(attribute->type));
            if (base64)
                xml.writeAttribute(encodingAttribute, base64Encoding);
            xml.writeCharacters(text);
            xml.writeEndElement();
        }
        for (const RelationshipDescription *relationship : entity->relationships()) {
            if (relationship->toMany) {
                const ObjectSet &members = object->objectsForKey(relationship->name);
                if (members.isEmpty())
                    continue;
                ids.clear();
                for (const ManagedObject *member : members) {
                    if (!ids.isEmpty())
                        ids += QLatin1Char(' ');
                    ids += QLatin1Char('p');
                    ids += QString::number(member->m_number);
                }
                writeReference(xml, toManyElement, relationship->name, ids);
                continue;
            }
            const ManagedObject *target = object->m_toOne[size_t(relationship->slot)];
            if (target)
                writeReference(xml, toOneElement, relationship->name, idText(target->m_number));
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
