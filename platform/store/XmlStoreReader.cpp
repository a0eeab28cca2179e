#include "platform/store/XmlStoreReader.h"

#include "platform/store/ManagedObject.h"
#include "platform/store/ManagedObjectClassRegistry.h"
#include "platform/store/StoreValueCodec.h"
#include "platform/store/XmlStoreFormat.h"

#include <QFile>
#include <QHash>
#include <QUuid>
#include <QXmlStreamReader>

namespace {

// Far beyond any real calendar, small enough to refuse absurd input early.
constexpr qint64 maximumFileSize = qint64(1) << 30;
constexpr quint64 maximumObjectNumber = quint64(1) << 48;

QString lineError(qint64 line, const QString &message)
{
    return QStringLiteral("line %1: %2").arg(line).arg(message);
}

bool parseId(QStringView text, quint64 *number)
{
    if (text.size() < 2 || text.front() != u'p')
        return false;
    bool ok = false;
    *number = text.mid(1).toULongLong(&ok);
    return ok && *number > 0 && *number < maximumObjectNumber;
}

} // namespace

struct XmlStoreReader::Reference
{
    ManagedObject *object;
    const RelationshipDescription *relationship;
    std::vector<quint64> targets;
    qint64 line;
};

XmlStoreReader::XmlStoreReader(std::shared_ptr<const ManagedObjectModel> model) : m_model(std::move(model)) {}

XmlStoreReader::~XmlStoreReader() = default;

bool XmlStoreReader::read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    if (file.size() > maximumFileSize) {
        *error = QStringLiteral("%1 is too large to be a calendar").arg(path);
        return false;
    }
    const bool done = parse(file.readAll(), error) && resolveReferences(error) && checkInverses(error);
    if (!done) {
        *error = QStringLiteral("%1, %2").arg(path, *error);
        m_objects.clear();
    }
    return done;
}

bool XmlStoreReader::parse(const QByteArray &content, QString *error)
{
    using namespace XmlStoreFormat;
    QXmlStreamReader xml(content);
    auto fail = [&](const QString &message) {
        *error = lineError(xml.lineNumber(), message);
        return false;
    };
    bool rootSeen = false;
    quint64 highest = 0;
    QHash<quint64, ManagedObject *> seen;
    ManagedObject *object = nullptr;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            return fail(QStringLiteral("document type declarations are not allowed"));
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("entity references are not allowed"));
        case QXmlStreamReader::EndElement:
            if (xml.name() == objectElement)
                object = nullptr;
            continue;
        case QXmlStreamReader::StartElement:
            break;
        default:
            continue;
        }
        const QStringView element = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (!rootSeen) {
            if (element != rootElement)
                return fail(QStringLiteral("not a calendar store"));
            bool ok = false;
            const int format = attributes.value(formatAttribute).toInt(&ok);
            if (!ok || format < 1)
                return fail(QStringLiteral("missing format version"));
            if (format > version)
                return fail(QStringLiteral("written by a newer version of the program (format %1)").arg(format));
            m_storeIdentifier = attributes.value(storeAttribute).toString();
            if (QUuid(m_storeIdentifier).isNull())
                return fail(QStringLiteral("missing store identifier"));
            m_nextNumber = attributes.value(nextAttribute).toULongLong(&ok);
            if (!ok || m_nextNumber > maximumObjectNumber)
                return fail(QStringLiteral("bad next object number"));
            rootSeen = true;
        } else if (element == objectElement && !object) {
            const QString entityName = attributes.value(entityAttribute).toString();
            const EntityDescription *entity = m_model->entity(entityName);
            if (!entity)
                return fail(QStringLiteral("unknown entity \"%1\"").arg(entityName));
            quint64 number = 0;
            if (!parseId(attributes.value(idAttribute), &number))
                return fail(QStringLiteral("bad object identifier \"%1\"").arg(attributes.value(idAttribute)));
            if (seen.contains(number))
                return fail(QStringLiteral("repeated object identifier \"p%1\"").arg(number));
            std::shared_ptr<ManagedObject> created = ManagedObjectClassRegistry::create(*entity);
            created->setUp(entity, nullptr, number);
            for (const AttributeDescription *attribute : entity->attributes()) {
                if (attribute->transient)
                    created->m_attributes[size_t(attribute->slot)] = attribute->defaultValue;
            }
            object = created.get();
            seen.insert(number, object);
            highest = std::max(highest, number);
            m_objects.push_back(std::move(created));
            m_objectLines.push_back(xml.lineNumber());
        } else if (element == attributeElement && object) {
            const QString name = attributes.value(nameAttribute).toString();
            const AttributeDescription *attribute = object->m_entity->attribute(name);
            if (!attribute || attribute->transient)
                return fail(QStringLiteral("%1 has no stored attribute \"%2\"").arg(object->m_entity->name(), name));
            if (attributes.value(typeAttribute) != StoreValueCodec::typeName(attribute->type))
                return fail(QStringLiteral("attribute \"%1\" is not of type %2")
                                .arg(name, StoreValueCodec::typeName(attribute->type)));
            const bool base64 = attributes.value(encodingAttribute) == base64Encoding;
            const QString text = xml.readElementText();
            if (xml.hasError())
                break;
            const QVariant value = StoreValueCodec::decode(attribute->type, text, base64);
            if (!value.isValid())
                return fail(QStringLiteral("bad value of attribute \"%1\"").arg(name));
            object->m_attributes[size_t(attribute->slot)] = value;
        } else if ((element == toOneElement || element == toManyElement) && object) {
            const bool toMany = element == toManyElement;
            const QString name = attributes.value(nameAttribute).toString();
            const RelationshipDescription *relationship = object->m_entity->relationship(name);
            if (!relationship || relationship->toMany != toMany)
                return fail(QStringLiteral("%1 has no %2 relationship \"%3\"")
                                .arg(object->m_entity->name(), element.toString(), name));
            Reference reference{object, relationship, {}, xml.lineNumber()};
            const QString text = xml.readElementText();
            if (xml.hasError())
                break;
            for (const QStringView id : QStringView(text).split(u' ', Qt::SkipEmptyParts)) {
                quint64 number = 0;
                if (!parseId(id, &number))
                    return fail(QStringLiteral("bad object identifier \"%1\"").arg(id));
                reference.targets.push_back(number);
            }
            if (!toMany && reference.targets.size() != 1)
                return fail(QStringLiteral("to-one relationship \"%1\" needs exactly one object").arg(name));
            m_references.push_back(std::move(reference));
        } else {
            return fail(QStringLiteral("unexpected element <%1>").arg(element));
        }
    }
    if (xml.hasError())
        return fail(xml.errorString());
    if (!rootSeen)
        return fail(QStringLiteral("not a calendar store"));
    if (m_nextNumber <= highest)
        m_nextNumber = highest + 1;
    return true;
}

bool XmlStoreReader::resolveReferences(QString *error)
{
    QHash<quint64, ManagedObject *> byNumber;
    byNumber.reserve(qsizetype(m_objects.size()));
    for (const auto &object : m_objects)
        byNumber.insert(object->m_number, object.get());
    for (const Reference &reference : m_references) {
        for (const quint64 number : reference.targets) {
            ManagedObject *target = byNumber.value(number);
            if (!target) {
                *error = lineError(reference.line, QStringLiteral("relationship \"%1\" refers to a missing object p%2")
                                                       .arg(reference.relationship->name).arg(number));
                return false;
            }
            if (!target->m_entity->isKindOfEntity(reference.relationship->destination)) {
                *error = lineError(reference.line, QStringLiteral("relationship \"%1\" cannot hold a %2")
                                                       .arg(reference.relationship->name, target->m_entity->name()));
                return false;
            }
            if (reference.relationship->toMany)
                reference.object->toManySlot(reference.relationship).insert(target);
            else
                reference.object->m_toOne[size_t(reference.relationship->slot)] = target;
        }
    }
    return true;
}

// Both sides of every relationship are stored; they must agree, or the graph
// would change under the user at the first edit.
bool XmlStoreReader::checkInverses(QString *error) const
{
    for (size_t i = 0; i < m_objects.size(); ++i) {
        ManagedObject *object = m_objects[i].get();
        for (const RelationshipDescription *relationship : object->m_entity->relationships()) {
            const RelationshipDescription *inverse = relationship->inverse;
            auto pointsBack = [&](ManagedObject *target) {
                return inverse->toMany ? target->objectsForKey(inverse->name).contains(object)
                                       : target->m_toOne[size_t(inverse->slot)] == object;
            };
            bool consistent = true;
            if (relationship->toMany) {
                for (ManagedObject *target : object->objectsForKey(relationship->name))
                    consistent = consistent && pointsBack(target);
            } else if (ManagedObject *target = object->m_toOne[size_t(relationship->slot)]) {
                consistent = pointsBack(target);
            }
            if (!consistent) {
                *error = lineError(m_objectLines[i], QStringLiteral("relationship \"%1\" of p%2 does not match its inverse")
                                                         .arg(relationship->name).arg(object->m_number));
                return false;
            }
        }
    }
    return true;
}
