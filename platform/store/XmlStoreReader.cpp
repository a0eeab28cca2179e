#include "platform/store/XmlStoreReader.h"

#include "platform/files/BoundedFile.h"
#include "platform/files/FolderHandle.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ManagedObjectClassRegistry.h"
#include "platform/store/PlainDecimal.h"
#include "platform/store/StoreValueCodec.h"
#include "platform/store/XmlStoreFormat.h"
#include "platform/store/XmlStoreTokenizer.h"

#include <QFile>
#include <QHash>
#include <QUuid>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <utility>

namespace {

constexpr quint64 maximumObjectNumber = quint64(1) << 48;
// The objects of an entity's first block, and of its largest: a block goes
// once its last object goes, and a file's last block of an entity is
// mostly room no object takes.
constexpr size_t firstObjectBlock = 8;
constexpr size_t largestObjectBlock = 1024;
// No object is written in fewer bytes: <o e="X" id="p1"></o>.
constexpr qint64 shortestObjectBytes = 24;

QString lineError(qint64 line, const QString &message)
{
    return QStringLiteral("line %1: %2").arg(line).arg(message);
}

// An unsigned number of the file: its plain digits, else as Qt reads it.
quint64 readNumber(QByteArrayView text, bool *ok)
{
    if (const std::optional<quint64> plain = plainDecimal<quint64>(text)) {
        *ok = true;
        return *plain;
    }
    return text.toULongLong(ok);
}

// The line of the element that starts at `position` of the file: read
// again up to it, for a fault found after the reading, which would
// otherwise count the lines of each element of the file as it goes.
qint64 lineOfPosition(QIODevice &file, qint64 position)
{
    using Token = XmlStoreTokenizer::Token;
    if (!file.seek(0))
        return 0;
    XmlStoreTokenizer xml(&file);
    for (Token token = xml.next(); token != Token::EndOfDocument && token != Token::Invalid && xml.position() < position;
         token = xml.next()) {
    }
    return xml.lineNumber();
}

bool parseId(QByteArrayView text, quint64 *number)
{
    if (text.size() < 2 || text.front() != 'p')
        return false;
    bool ok = false;
    *number = readNumber(text.sliced(1), &ok);
    return ok && *number > 0 && *number < maximumObjectNumber;
}

} // namespace

// Kept for every relationship element of a file until all its objects are
// read: half a million for a year of 100,000 events, so kept small. A file
// is at most XmlStoreFormat::largestStore: its lines and its targets number
// less than 2^32.
struct XmlStoreReader::Reference
{
    ManagedObject *object;
    const RelationshipDescription *relationship;
    // A to-one relationship's target number; a to-many one's first target
    // in m_targets.
    quint64 target;
    quint32 targetCount;
    // Where its element starts in the file.
    quint32 position;

    quint64 targetNumber(const std::deque<quint64> &targets, quint32 index) const
    {
        return relationship->toMany ? targets[size_t(target) + index] : target;
    }
};

XmlStoreReader::XmlStoreReader(std::shared_ptr<const ManagedObjectModel> model) : m_model(std::move(model)) {}

XmlStoreReader::~XmlStoreReader() = default;

bool XmlStoreReader::read(const QString &path, QString *error)
{
    // A store is an entry of a package: a link there may lead anywhere.
    return readOpened(BoundedFile::open(path, XmlStoreFormat::largestStore, BoundedFile::Links::Refused), path, error);
}

bool XmlStoreReader::read(const FolderHandle &folder, const QString &name, QString *error)
{
    return readOpened(folder.openFile(name, XmlStoreFormat::largestStore), name, error);
}

bool XmlStoreReader::readOpened(std::variant<std::unique_ptr<QFile>, QString> opened, const QString &name,
                                QString *error)
{
    if (const QString *refusal = std::get_if<QString>(&opened)) {
        *error = QStringLiteral("cannot read %1: %2").arg(name, *refusal);
        return false;
    }
    QFile &file = *std::get<std::unique_ptr<QFile>>(opened);
    // Read as it is parsed: the whole file in memory, and the parser's
    // decoded copy of it at twice its size, would outweigh the objects.
    bool done = parse(&file, error);
    Fault fault;
    if (done && !(numbersAreDistinct(&fault) && resolveReferences(&fault) && checkInverses(&fault))) {
        *error = lineError(lineOfPosition(file, fault.position), fault.message);
        done = false;
    }
    if (!done) {
        *error = QStringLiteral("%1, %2").arg(name, *error);
        m_objects.clear();
        return false;
    }
    for (const auto &object : m_objects) {
        if (object->m_entity->borrowsValues() || object->m_entity->worksOutValues())
            object->releaseUnheldValues();
    }
    return true;
}

std::vector<std::pair<const EntityDescription *, qsizetype>> XmlStoreReader::objectCounts() const
{
    std::vector<std::pair<const EntityDescription *, qsizetype>> counts;
    counts.reserve(m_entityReadings.size());
    for (const auto &[entity, reading] : m_entityReadings)
        counts.emplace_back(entity, reading.objectCount);
    return counts;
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
    using Token = XmlStoreTokenizer::Token;
    m_mostObjects = file->size() / shortestObjectBytes;
    XmlStoreTokenizer xml(file);
    for (Token token = xml.next(); token != Token::EndOfDocument; token = xml.next()) {
        std::optional<QString> problem;
        if (token == Token::Invalid) {
            problem = xml.errorString();
        } else if (token == Token::EndElement) {
            if (m_vocabulary && xml.isNamed(m_vocabulary->object) && m_current) {
                settleValues();
                m_current = nullptr;
            }
        } else if (token != Token::StartElement) {
            continue;
        } else if (!m_vocabulary) {
            problem = readRoot(xml);
        } else if (xml.isNamed(m_vocabulary->object) && !m_current) {
            problem = readObject(xml);
        } else if (xml.isNamed(m_vocabulary->attribute) && m_current) {
            problem = readAttribute(xml);
        } else if ((xml.isNamed(m_vocabulary->toOne) || xml.isNamed(m_vocabulary->toMany)) && m_current) {
            problem = readRelationship(xml);
        } else {
            problem = QStringLiteral("unexpected element <%1>").arg(QString::fromUtf8(xml.name()));
        }
        if (problem) {
            *error = lineError(xml.lineNumber(), *problem);
            return false;
        }
    }
    // The file had a root element, or the tokenizer would have refused it.
    if (m_nextNumber <= m_highestNumber)
        m_nextNumber = m_highestNumber + 1;
    return true;
}

std::optional<QString> XmlStoreReader::readRoot(const XmlStoreTokenizer &xml)
{
    using namespace XmlStoreFormat;
    if (!xml.isNamed(rootElement))
        return QStringLiteral("not a calendar store");
    bool ok = false;
    const int format = xml.attribute(formatAttribute).toInt(&ok);
    if (!ok || format < firstVersion)
        return QStringLiteral("missing format version");
    if (format > version)
        return QStringLiteral("written by a newer version of the program (format %1)").arg(format);
    m_storeIdentifier = QString::fromUtf8(xml.attribute(storeAttribute));
    if (QUuid(m_storeIdentifier).isNull())
        return QStringLiteral("missing store identifier");
    m_nextNumber = xml.attribute(nextAttribute).toULongLong(&ok);
    if (!ok || m_nextNumber > maximumObjectNumber)
        return QStringLiteral("bad next object number");
    m_vocabulary = &vocabulary(format);
    m_format = format;
    // The objects are numbered below the next number: room for them all at
    // once, as far as the file can hold them.
    const auto expected = qsizetype(std::min<quint64>(m_nextNumber, quint64(m_mostObjects)));
    m_numbers.reserve(expected);
    m_objects.reserve(size_t(expected));
    m_objectPositions.reserve(size_t(expected));
    return std::nullopt;
}

std::optional<QString> XmlStoreReader::readObject(const XmlStoreTokenizer &xml)
{
    const QByteArrayView entityName = xml.attribute(m_vocabulary->entity);
    const EntityDescription *entity = entityNamed(entityName);
    if (!entity)
        return QStringLiteral("unknown entity \"%1\"").arg(QString::fromUtf8(entityName));
    const QByteArrayView id = xml.attribute(XmlStoreFormat::idAttribute);
    quint64 number = 0;
    if (!parseId(id, &number))
        return QStringLiteral("bad object identifier \"%1\"").arg(QString::fromUtf8(id));
    EntityReading &reading = m_entityReadings[entity];
    if (!reading.makers.single) {
        reading.makers = ManagedObjectClassRegistry::makersFor(*entity);
        reading.nextBlockSize = firstObjectBlock;
        // Until the file tells, the model's order.
        reading.attributeAfter.resize(size_t(entity->attributes().size()) + 1);
        std::iota(reading.attributeAfter.begin(), reading.attributeAfter.end(), 0);
        std::copy_if(entity->attributes().cbegin(), entity->attributes().cend(),
                     std::back_inserter(reading.changedDefaults),
                     [this](const AttributeDescription *attribute) { return m_format < attribute->defaultChangedInFormat; });
    }
    const ManagedObject *sameValues = nullptr;
    if (m_format >= XmlStoreFormat::sameValuesFormat) {
        const QByteArrayView placesBack = xml.attribute(XmlStoreFormat::sameValuesAttribute);
        if (!placesBack.isNull()) {
            const std::optional<int> plain = plainDecimal<int>(placesBack);
            bool isNumber = plain.has_value();
            const int places = plain ? *plain : placesBack.toInt(&isNumber);
            sameValues = isNumber ? reading.recentObjects.back(places) : nullptr;
            if (!sameValues)
                return QStringLiteral("object \"%1\" holds the values of no object before it").arg(QString::fromUtf8(id));
        }
    }
    std::shared_ptr<ManagedObject> created = madeObject(reading);
    created->setUp(entity, nullptr, number, m_pieces);
    if (sameValues)
        created->m_values.share(sameValues->m_values);
    else
        created->m_values.startIn(m_spareValues);
    reading.recentObjects.add(created.get());
    m_currentReading = &reading;
    m_previousAttribute = 0;
    // What the file leaves out holds the model's default as of the file's
    // format: files leave defaults out, and older files lack the attributes
    // added since. The object starts with today's defaults.
    for (const AttributeDescription *attribute : reading.changedDefaults)
        created->storeValue(attribute, attribute->defaultInStoreFormat(m_format));
    m_current = created.get();
    m_numbers.add(number, qsizetype(m_objects.size()));
    m_highestNumber = std::max(m_highestNumber, number);
    m_objects.push_back(std::move(created));
    m_objectPositions.push_back(quint32(xml.position()));
    ++reading.objectCount;
    return std::nullopt;
}

std::optional<QString> XmlStoreReader::readAttribute(XmlStoreTokenizer &xml)
{
    using namespace XmlStoreFormat;
    const QByteArrayView name = xml.attribute(m_vocabulary->name);
    const AttributeDescription *attribute = attributeNamed(name);
    if (!attribute || attribute->transient)
        return QStringLiteral("%1 has no stored attribute \"%2\"").arg(m_current->m_entity->name(), QString::fromUtf8(name));
    if (m_vocabulary->typed
        && QLatin1StringView(xml.attribute(First::typeAttribute)) != StoreValueCodec::typeName(attribute->type))
        return QStringLiteral("attribute \"%1\" is not of type %2").arg(attribute->name, StoreValueCodec::typeName(attribute->type));
    // Most elements give their name alone: the marks beside it are looked
    // for only when there are more.
    const bool marked = xml.attributeCount() > 1;
    const auto says = [&xml, marked](QLatin1StringView attribute, QLatin1StringView value) {
        return marked && XmlStoreTokenizer::spells(xml.attribute(attribute), value);
    };
    const auto given = [&xml, marked, this](QLatin1StringView attribute) {
        return marked && !m_vocabulary->typed ? xml.attribute(attribute) : QByteArrayView();
    };
    const bool base64 = m_vocabulary->typed ? says(First::encodingAttribute, First::base64Encoding)
                                            : says(base64Attribute, yes);
    const bool nil = !m_vocabulary->typed && says(nilAttribute, yes);
    const QByteArrayView numberText = given(repeatedValueAttribute);
    const bool repeated = !numberText.isNull();
    bool numbered = false;
    const quint64 number = repeated ? readNumber(numberText, &numbered) : 0;
    if (repeated && (!numbered || nil))
        return QStringLiteral("bad value number of attribute \"%1\"").arg(attribute->name);
    const QByteArrayView script = given(editsAttribute);
    const bool edited = !script.isNull();
    if (edited && (nil || attribute->type != AttributeType::Data))
        return QStringLiteral("attribute \"%1\" holds no data to edit").arg(attribute->name);
    // Kept apart: reading the text moves on from the element that holds it.
    m_script.assign(script.data(), size_t(script.size()));
    if (std::optional<QString> problem = readElementText(xml))
        return problem;

    QVariant value;
    // A repeated value's first element carries it; the later ones only name it.
    const bool names = repeated && !edited && m_textBytes.empty();
    if (names) {
        const auto given = m_repeatedValues.constFind(number);
        if (given == m_repeatedValues.cend() || given->type != attribute->type)
            return QStringLiteral("value %1 of attribute \"%2\" is not given before").arg(number).arg(attribute->name);
        value = given->value;
    } else if (edited) {
        value = editedValue(attribute);
        if (!value.isValid())
            return QStringLiteral("bad edits of attribute \"%1\"").arg(attribute->name);
    } else if (!nil) {
        value = repeated ? m_values.decodeAlone(attribute->type, m_textBytes, base64)
                         : m_values.decode(*attribute, m_textBytes, base64);
        if (!value.isValid())
            return QStringLiteral("bad value of attribute \"%1\"").arg(attribute->name);
    } else if (!m_textBytes.empty()) {
        return QStringLiteral("bad value of attribute \"%1\"").arg(attribute->name);
    }
    if (repeated && !names) {
        if (m_repeatedValues.contains(number))
            return QStringLiteral("value %1 is given twice").arg(number);
        m_repeatedValues.insert(number, {attribute->type, value});
    }
    if (attribute->type == AttributeType::Data && value.isValid())
        m_lastData.remember(attribute, value.toByteArray());
    m_current->storeValue(attribute, std::move(value));
    return std::nullopt;
}

std::shared_ptr<ManagedObject> XmlStoreReader::madeObject(EntityReading &reading)
{
    if (!reading.makers.inBlock)
        return reading.makers.single();
    if (!reading.block || !reading.block->hasRoom()) {
        reading.block.emplace(reading.nextBlockSize);
        reading.nextBlockSize = std::min(2 * reading.nextBlockSize, largestObjectBlock);
    }
    return reading.makers.inBlock(*reading.block);
}

void XmlStoreReader::settleValues()
{
    EntityReading &reading = *m_currentReading;
    AttributeValues &values = m_current->m_values;
    if (values.size() > 0) {
        for (const AttributeValues &recent : reading.recentValues) {
            if (recent == values) {
                values.shareSettled(recent, m_spareValues);
                return;
            }
        }
    }
    values.settleIn(m_pieces, m_spareValues);
    if (values.size() == 0)
        return;
    reading.recentValues[reading.nextRecent].share(values);
    reading.nextRecent = (reading.nextRecent + 1) % reading.recentValues.size();
}

QVariant XmlStoreReader::editedValue(const AttributeDescription *attribute)
{
    const QByteArray *earlier = m_lastData.of(attribute);
    if (!earlier)
        return {};
    // The given bytes are base64 as any data the file holds.
    if (!StoreValueCodec::decodeBase64(m_textBytes, m_givenBytes))
        return {};
    const std::optional<QByteArray> value = DataValueEdits::apply(*earlier, m_script, m_givenBytes, m_editedData);
    return value ? QVariant(*value) : QVariant();
}

std::optional<QString> XmlStoreReader::readRelationship(XmlStoreTokenizer &xml)
{
    const QByteArrayView name = xml.attribute(m_vocabulary->name);
    const RelationshipDescription *relationship = relationshipNamed(name);
    const bool kindMatches = relationship
        && xml.isNamed(relationship->toMany ? m_vocabulary->toMany : m_vocabulary->toOne);
    if (!kindMatches)
        return QStringLiteral("%1 has no %2 relationship \"%3\"")
            .arg(m_current->m_entity->name(), QString::fromUtf8(xml.name()), QString::fromUtf8(name));
    Reference reference{m_current, relationship, m_targets.size(), 0, quint32(xml.position())};
    if (std::optional<QString> problem = readElementText(xml))
        return problem;
    const QByteArrayView ids(m_textBytes);
    for (qsizetype start = 0; start < ids.size();) {
        const qsizetype space = ids.indexOf(' ', start);
        const QByteArrayView id = ids.sliced(start, (space < 0 ? ids.size() : space) - start);
        start += id.size() + 1;
        if (id.isEmpty())
            continue;
        quint64 number = 0;
        if (!parseId(id, &number))
            return QStringLiteral("bad object identifier \"%1\"").arg(QString::fromUtf8(id));
        m_targets.push_back(number);
    }
    reference.targetCount = quint32(m_targets.size() - reference.target);
    if (!relationship->toMany) {
        if (reference.targetCount != 1)
            return QStringLiteral("to-one relationship \"%1\" needs exactly one object").arg(relationship->name);
        reference.target = m_targets.back();
        m_targets.pop_back();
    }
    m_references.push_back(reference);
    return std::nullopt;
}

std::optional<QString> XmlStoreReader::readElementText(XmlStoreTokenizer &xml)
{
    using Token = XmlStoreTokenizer::Token;
    m_textBytes.clear();
    for (;;) {
        switch (xml.next()) {
        case Token::Text:
            m_textBytes.append(xml.text().data(), size_t(xml.text().size()));
            break;
        case Token::EndElement:
            return std::nullopt;
        case Token::StartElement:
            return QStringLiteral("expected character data");
        case Token::EndOfDocument:
        case Token::Invalid:
            return xml.errorString();
        }
    }
}

namespace {

const QString &nameOf(const EntityDescription *entity)
{
    return entity->name();
}

template<class Description>
const QString &nameOf(const Description *description)
{
    return description->name;
}

// Whether the model's `modelName` is `name`'s bytes. Model names are ASCII,
// their UTF-16 units their bytes: compared inline, where QString's == with a
// Latin-1 view is a library call, made for each element of a store.
bool isNamed(const QString &modelName, QByteArrayView name)
{
    if (modelName.size() != name.size())
        return false;
    const QChar *units = modelName.constData();
    for (qsizetype i = 0; i < name.size(); ++i)
        if (units[i].unicode() != char16_t(uchar(name[i])))
            return false;
    return true;
}

// What findFromLast asks first: the last one found again, or the one after.
enum class FirstAsked { Last, Next };

// The description named `name` in `all`, searched from `last` or the one
// after it round the rest; `last` becomes the one found.
template<class Description>
const Description *findFromLast(const QList<const Description *> &all, QByteArrayView name, qsizetype &last,
                                FirstAsked first)
{
    const qsizetype count = all.size();
    if (count == 0)
        return nullptr;
    qsizetype at = (last + (first == FirstAsked::Last ? 0 : 1)) % count;
    for (qsizetype step = 0; step < count; ++step) {
        if (isNamed(nameOf(all[at]), name)) {
            last = at;
            return all[at];
        }
        if (++at == count)
            at = 0;
    }
    return nullptr;
}

} // namespace

const EntityDescription *XmlStoreReader::entityNamed(QByteArrayView name)
{
    // Objects mostly come in runs of one entity (the events, then their
    // rules, then their looks).
    return findFromLast(m_model->entities(), name, m_lastEntity, FirstAsked::Last);
}

const AttributeDescription *XmlStoreReader::attributeNamed(QByteArrayView name)
{
    qsizetype &next = m_currentReading->attributeAfter[size_t(m_previousAttribute)];
    const AttributeDescription *attribute = findFromLast(m_current->m_entity->attributes(), name, next, FirstAsked::Last);
    if (attribute)
        m_previousAttribute = attribute->slot + 1;
    return attribute;
}

const RelationshipDescription *XmlStoreReader::relationshipNamed(QByteArrayView name)
{
    return findFromLast(m_current->m_entity->relationships(), name, m_lastRelationship, FirstAsked::Next);
}

bool XmlStoreReader::numbersAreDistinct(Fault *fault)
{
    const qsizetype repeated = m_numbers.finish();
    if (repeated < 0)
        return true;
    *fault = {m_objectPositions[size_t(repeated)],
              QStringLiteral("repeated object identifier \"p%1\"").arg(m_objects[size_t(repeated)]->m_number)};
    return false;
}

bool XmlStoreReader::resolveReferences(Fault *fault)
{
    // References come in runs of one relationship (each event's rule, then
    // each event's look): which of its sides files write is asked once a run.
    const RelationshipDescription *relationship = nullptr;
    bool inverseWritten = false;
    for (const Reference &reference : m_references) {
        if (reference.relationship != relationship) {
            relationship = reference.relationship;
            inverseWritten = XmlStoreFormat::isWrittenSide(*relationship->inverse);
            // Only a file's written sides set their inverses; any other side
            // it gives must be checked against the inverse the graph ends up
            // with.
            if (!XmlStoreFormat::isWrittenSide(*relationship) || inverseWritten)
                markForInverseCheck(relationship);
        }
        // A calendar's events come as one reference of a hundred thousand:
        // its set is sized once.
        if (reference.relationship->toMany && reference.targetCount > 0)
            reference.object->toManySlot(reference.relationship).reserveMore(reference.targetCount);
        for (quint32 i = 0; i < reference.targetCount; ++i) {
            const quint64 number = reference.targetNumber(m_targets, i);
            const qsizetype place = m_numbers.find(number);
            ManagedObject *target = place < 0 ? nullptr : m_objects[size_t(place)].get();
            if (!target) {
                *fault = {reference.position, QStringLiteral("relationship \"%1\" refers to a missing object p%2")
                                                  .arg(reference.relationship->name)
                                                  .arg(number)};
                return false;
            }
            if (!target->m_entity->isKindOfEntity(reference.relationship->destination)) {
                *fault = {reference.position, QStringLiteral("relationship \"%1\" cannot hold a %2")
                                                  .arg(reference.relationship->name, target->m_entity->name())};
                return false;
            }
            if (reference.relationship->toMany)
                reference.object->toManySlot(reference.relationship).insert(target);
            else if (ManagedObject *&slot = reference.object->m_toOne[size_t(reference.relationship->slot)];
                     std::exchange(slot, target) != nullptr)
                // Given twice: the first target still points back.
                markForInverseCheck(reference.relationship);
            if (!inverseWritten && !setUnwrittenSide(reference, target)) {
                *fault = {reference.position, QStringLiteral("relationship \"%1\" of p%2 does not match its inverse")
                                                  .arg(reference.relationship->name)
                                                  .arg(reference.object->m_number)};
                return false;
            }
        }
    }
    return true;
}

bool XmlStoreReader::setUnwrittenSide(const Reference &reference, ManagedObject *target)
{
    const RelationshipDescription *inverse = reference.relationship->inverse;
    ManagedObject *&back = target->m_toOne[size_t(inverse->slot)];
    if (back && back != reference.object)
        return false;
    back = reference.object;
    return true;
}

// Both sides of every relationship are set, whether the file gave both
// (as files before format 5 do) or one; they must agree, or the graph would
// change under the user at the first edit. A side set only from the other
// agrees with it by making (setUnwrittenSide refuses a second owner): the
// sides a file gave both of, or a to-one side twice, are the ones to check.
void XmlStoreReader::markForInverseCheck(const RelationshipDescription *relationship)
{
    for (const RelationshipDescription *side : {relationship, relationship->inverse})
        if (std::find(m_unsureSides.cbegin(), m_unsureSides.cend(), side) == m_unsureSides.cend())
            m_unsureSides.push_back(side);
}

bool XmlStoreReader::checkInverses(Fault *fault) const
{
    if (m_unsureSides.empty())
        return true;
    // Objects come in runs of one entity.
    const EntityDescription *entity = nullptr;
    std::vector<const RelationshipDescription *> unsure;
    for (size_t i = 0; i < m_objects.size(); ++i) {
        ManagedObject *object = m_objects[i].get();
        if (object->m_entity != entity) {
            entity = object->m_entity;
            unsure.clear();
            std::copy_if(entity->relationships().cbegin(), entity->relationships().cend(), std::back_inserter(unsure),
                         [this](const RelationshipDescription *relationship) {
                             return std::find(m_unsureSides.cbegin(), m_unsureSides.cend(), relationship)
                                 != m_unsureSides.cend();
                         });
        }
        for (const RelationshipDescription *relationship : unsure) {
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
                *fault = {m_objectPositions[i], QStringLiteral("relationship \"%1\" of p%2 does not match its inverse")
                                                    .arg(relationship->name)
                                                    .arg(object->m_number)};
                return false;
            }
        }
    }
    return true;
}
