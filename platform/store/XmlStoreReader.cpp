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
    // Into m_targets.
    size_t firstTarget;
    size_t targetCount;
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
    // Read as it is parsed: the whole file in memory, and the parser's
    // decoded copy of it at twice its size, would outweigh the objects.
    const bool done = parse(&file, error) && resolveReferences(error) && checkInverses(error);
    if (!done) {
        *error = QStringLiteral("%1, %2").arg(path, *error);
        m_objects.clear();
    }
    return done;
}

// The names one format gives its elements and their attributes.
struct XmlStoreReader::Vocabulary
{
    QLatin1StringView object;
    QLatin1StringView attribute;
    // The same element in a format that leaves the kind to the model.
    QLatin1StringView toOne;
    QLatin1StringView toMany;
    QLatin1StringView entity;
    QLatin1StringView name;
    // The first format names every value's type and marks base64 as an encoding.
    bool typed;
};

const XmlStoreReader::Vocabulary &XmlStoreReader::vocabulary(int format)
{
    using namespace XmlStoreFormat;
    static const Vocabulary first{First::objectElement,   First::attributeElement,
                                                  First::toOneElement,    First::toManyElement,
                                                  First::entityAttribute, First::nameAttribute,
                                                  true};
    static const Vocabulary current{objectElement,       attributeElement, relationshipElement,
                                                    relationshipElement, entityAttribute,  nameAttribute,
                                                    false};
    return format == firstVersion ? first : current;
}

bool XmlStoreReader::parse(QIODevice *file, QString *error)
{
    QXmlStreamReader xml(file);
    auto fail = [&](const QString &message) {
        *error = lineError(xml.lineNumber(), message);
        return false;
    };
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            return fail(QStringLiteral("document type declarations are not allowed"));
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("entity references are not allowed"));
        case QXmlStreamReader::EndElement:
            if (m_vocabulary && xml.name() == m_vocabulary->object)
                m_current = nullptr;
            continue;
        case QXmlStreamReader::StartElement:
            break;
        default:
            continue;
        }
        std::optional<QString> problem;
        const QStringView element = xml.name();
        if (!m_vocabulary)
            problem = readRoot(xml);
        else if (element == m_vocabulary->object && !m_current)
            problem = readObject(xml);
        else if (element == m_vocabulary->attribute && m_current)
            problem = readAttribute(xml);
        else if ((element == m_vocabulary->toOne || element == m_vocabulary->toMany) && m_current)
            problem = readRelationship(xml);
        else
            problem = QStringLiteral("unexpected element <%1>").arg(element);
        if (xml.hasError())
            break;
        if (problem)
            return fail(*problem);
    }
    if (xml.hasError())
        return fail(xml.errorString());
    if (!m_vocabulary)
        return fail(QStringLiteral("not a calendar store"));
    if (m_nextNumber <= m_highestNumber)
        m_nextNumber = m_highestNumber + 1;
    return true;
}

std::optional<QString> XmlStoreReader::readRoot(const QXmlStreamReader &xml)
{
    using namespace XmlStoreFormat;
    const QXmlStreamAttributes attributes = xml.attributes();
    if (xml.name() != rootElement)
        return QStringLiteral("not a calendar store");
    bool ok = false;
    const int format = attributes.value(formatAttribute).toInt(&ok);
    if (!ok || format < firstVersion)
        return QStringLiteral("missing format version");
    if (format > version)
        return QStringLiteral("written by a newer version of the program (format %1)").arg(format);
    m_storeIdentifier = attributes.value(storeAttribute).toString();
    if (QUuid(m_storeIdentifier).isNull())
        return QStringLiteral("missing store identifier");
    m_nextNumber = attributes.value(nextAttribute).toULongLong(&ok);
    if (!ok || m_nextNumber > maximumObjectNumber)
        return QStringLiteral("bad next object number");
    m_vocabulary = &vocabulary(format);
    m_format = format;
    return std::nullopt;
}

std::optional<QString> XmlStoreReader::readObject(const QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    const QString entityName = attributes.value(m_vocabulary->entity).toString();
    const EntityDescription *entity = m_model->entity(entityName);
    if (!entity)
        return QStringLiteral("unknown entity \"%1\"").arg(entityName);
    const QStringView id = attributes.value(XmlStoreFormat::idAttribute);
    quint64 number = 0;
    if (!parseId(id, &number))
        return QStringLiteral("bad object identifier \"%1\"").arg(id);
    if (m_byNumber.contains(number))
        return QStringLiteral("repeated object identifier \"p%1\"").arg(number);
    std::shared_ptr<ManagedObject> created = ManagedObjectClassRegistry::create(*entity);
    created->setUp(entity, nullptr, number);
    // What the file leaves out holds the model's default as of the file's
    // format: files leave defaults out, and older files lack the attributes
    // added since. The object starts with today's defaults.
    for (const AttributeDescription *attribute : entity->attributes())
        if (m_format < attribute->defaultChangedInFormat)
            created->storeValue(attribute, attribute->defaultInStoreFormat(m_format));
    m_current = created.get();
    m_byNumber.insert(number, m_current);
    m_highestNumber = std::max(m_highestNumber, number);
    m_objects.push_back(std::move(created));
    m_objectLines.push_back(xml.lineNumber());
    return std::nullopt;
}

std::optional<QString> XmlStoreReader::readAttribute(QXmlStreamReader &xml)
{
    using namespace XmlStoreFormat;
    const QXmlStreamAttributes attributes = xml.attributes();
    const QStringView name = attributes.value(m_vocabulary->name);
    const AttributeDescription *attribute = attributeNamed(name);
    if (!attribute || attribute->transient)
        return QStringLiteral("%1 has no stored attribute \"%2\"").arg(m_current->m_entity->name(), name);
    if (m_vocabulary->typed && attributes.value(First::typeAttribute) != StoreValueCodec::typeName(attribute->type))
        return QStringLiteral("attribute \"%1\" is not of type %2").arg(name, StoreValueCodec::typeName(attribute->type));
    const bool base64 = m_vocabulary->typed ? attributes.value(First::encodingAttribute) == First::base64Encoding
                                            : attributes.value(base64Attribute) == yes;
    const bool nil = !m_vocabulary->typed && attributes.value(nilAttribute) == yes;
    // A text that does not read leaves its error in the stream.
    if (!readElementText(xml))
        return std::nullopt;
    const QVariant value = nil ? QVariant() : m_values.decode(attribute->type, m_text, base64);
    if (nil ? !m_text.isEmpty() : !value.isValid())
        return QStringLiteral("bad value of attribute \"%1\"").arg(attribute->name);
    m_current->storeValue(attribute, value);
    return std::nullopt;
}

std::optional<QString> XmlStoreReader::readRelationship(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    const QStringView name = attributes.value(m_vocabulary->name);
    const RelationshipDescription *relationship = relationshipNamed(name);
    const QStringView element = xml.name();
    const bool kindMatches = relationship
        && (relationship->toMany ? element == m_vocabulary->toMany : element == m_vocabulary->toOne);
    if (!kindMatches)
        return QStringLiteral("%1 has no %2 relationship \"%3\"").arg(m_current->m_entity->name(), element, name);
    Reference reference{m_current, relationship, m_targets.size(), 0, xml.lineNumber()};
    if (!readElementText(xml))
        return std::nullopt;
    for (const QStringView id : QStringView(m_text).split(u' ', Qt::SkipEmptyParts)) {
        quint64 number = 0;
        if (!parseId(id, &number))
            return QStringLiteral("bad object identifier \"%1\"").arg(id);
        m_targets.push_back(number);
    }
    reference.targetCount = m_targets.size() - reference.firstTarget;
    if (!relationship->toMany && reference.targetCount != 1)
        return QStringLiteral("to-one relationship \"%1\" needs exactly one object").arg(relationship->name);
    m_references.push_back(reference);
    return std::nullopt;
}

bool XmlStoreReader::readElementText(QXmlStreamReader &xml)
{
    m_text.resize(0);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
            m_text.append(xml.text());
            break;
        case QXmlStreamReader::EndElement:
            return true;
        case QXmlStreamReader::StartElement:
            xml.raiseError(QStringLiteral("expected character data"));
            return false;
        case QXmlStreamReader::EntityReference:
            xml.raiseError(QStringLiteral("entity references are not allowed"));
            return false;
        default:
            // Comments and processing instructions say nothing.
            break;
        }
    }
    return false;
}

namespace {

// The description named `name` in `all`, searched from the one after `last`
// round to it; `last` becomes the one found.
template<class Description>
const Description *findFromLast(const QList<const Description *> &all, QStringView name, qsizetype &last)
{
    const qsizetype count = all.size();
    for (qsizetype step = 1; step <= count; ++step) {
        const qsizetype at = (last + step) % count;
        if (all[at]->name == name) {
            last = at;
            return all[at];
        }
    }
    return nullptr;
}

} // namespace

const AttributeDescription *XmlStoreReader::attributeNamed(QStringView name)
{
    return findFromLast(m_current->m_entity->attributes(), name, m_lastAttribute);
}

const RelationshipDescription *XmlStoreReader::relationshipNamed(QStringView name)
{
    return findFromLast(m_current->m_entity->relationships(), name, m_lastRelationship);
}

bool XmlStoreReader::resolveReferences(QString *error)
{
    for (const Reference &reference : m_references) {
        for (size_t i = 0; i < reference.targetCount; ++i) {
            const quint64 number = m_targets[reference.firstTarget + i];
            ManagedObject *target = m_byNumber.value(number);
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
                return inverse->toMany ? target->members(inverse).contains(object)
                                       : target->m_toOne[size_t(inverse->slot)] == object;
            };
            bool consistent = true;
            if (relationship->toMany) {
                for (ManagedObject *target : object->members(relationship))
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
