/*
 * Reads a WebDAV Multi-Status answer piece by piece and turns each response element into a
 * DavResource with its address, status and properties. addData() feeds the XML reader and runs its
 * tokens through startElement(), characters() and endElement(), which know where they are by the
 * depths at which the open resource, prop, property and text began. Finished resources wait until
 * takeResources() fetches them; finish() must follow the last piece, as it is what notices an
 * answer cut short. The first fault sticks and ends the reading.
 */
#include "exchange/calendars/DavMultistatus.h"

#include "exchange/import/ImportTexts.h"

#include <QXmlStreamReader>

namespace {

const QString DavUri = QStringLiteral("DAV:");

QString qualifiedName(const QXmlStreamReader &xml)
{
    return xml.namespaceUri().toString() + u' ' + xml.name().toString();
}

bool isDavElement(const QXmlStreamReader &xml, const char *name)
{
    // Compared by namespace, not by prefix, since each server picks its own prefixes.
    return xml.namespaceUri() == DavUri && xml.name() == QLatin1String(name);
}

} // namespace

const DavProperty *DavResource::property(const QString &name) const
{
    for (const DavProperty &found : properties)
        if (found.name == name)
            return &found;
    return nullptr;
}

DavMultistatus::DavMultistatus()
    : m_xml(std::make_unique<QXmlStreamReader>())
{
}

DavMultistatus::~DavMultistatus() = default;

bool DavMultistatus::addData(const QByteArray &piece)
{
    if (!m_fault.isEmpty())
        return false;
    // The reader tells the end as soon as the root element has ended, and
    // does not look at what comes after: it is looked at here.
    if (m_ended) {
        if (!piece.trimmed().isEmpty())
            refuse(QStringLiteral("the answer goes on after its end"));
        return m_fault.isEmpty();
    }
    m_xml->addData(piece);
    readTokens();
    return m_fault.isEmpty();
}

bool DavMultistatus::finish()
{
    if (m_fault.isEmpty() && !m_ended)
        refuse(m_elements == 0 ? QStringLiteral("the answer is empty")
                               : QStringLiteral("the answer breaks off before its end"));
    return m_fault.isEmpty();
}

// The list is left empty, so each resource is handed out once.
QList<DavResource> DavMultistatus::takeResources()
{
    return std::exchange(m_done, {});
}

std::variant<QList<DavResource>, QString> DavMultistatus::read(const QByteArray &body)
{
    DavMultistatus reader;
    if (!reader.addData(body) || !reader.finish())
        return reader.fault();
    return reader.takeResources();
}

void DavMultistatus::refuse(const QString &fault)
{
    if (m_fault.isEmpty())
        m_fault = fault;
}

void DavMultistatus::refuseOutOfBounds(const QString &fault)
{
    m_outOfBounds = m_fault.isEmpty();
    refuse(fault);
}

void DavMultistatus::readTokens()
{
    while (m_fault.isEmpty() && !m_ended) {
        switch (m_xml->readNext()) {
        case QXmlStreamReader::StartElement:
            startElement();
            break;
        case QXmlStreamReader::EndElement:
            endElement();
            break;
        case QXmlStreamReader::Characters:
            characters();
            break;
        // Refused at once, so no entity a document declares can swell the text.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            refuseOutOfBounds(QStringLiteral("the answer carries a document type declaration"));
            break;
        case QXmlStreamReader::EndDocument:
            m_ended = true;
            break;
        case QXmlStreamReader::Invalid:
            // More is to come: read on when it has.
            if (m_xml->error() == QXmlStreamReader::PrematureEndOfDocumentError)
                return;
            // Told alike whether the rest came with the root's end or after it.
            if (m_depth == 0 && m_elements > 0)
                refuse(QStringLiteral("the answer goes on after its end"));
            else
                refuse(QStringLiteral("the answer is not readable XML (%1)").arg(m_xml->errorString()));
            break;
        default:
            break;
        }
    }
}

// Goes from the innermost open thing outwards: text, property, prop, then resource. The depth is
// raised before any return because endElement() lowers it for each element, also those passed over
// here.
void DavMultistatus::startElement()
{
    ++m_depth;
    if (++m_elements > MostElements) {
        refuseOutOfBounds(QStringLiteral("the answer is too large: it holds more than %1 elements")
                   .arg(ImportTexts::number(MostElements)));
        return;
    }
    if (m_depth > MostDepth) {
        refuseOutOfBounds(QStringLiteral("the answer nests its elements more than %1 deep").arg(MostDepth));
        return;
    }
    if (m_depth == 1) {
        if (!isDavElement(*m_xml, "multistatus"))
            refuse(QStringLiteral("the answer is no WebDAV Multi-Status"));
        return;
    }
    // An element within a text is passed over, but its characters still join that text. No href is
    // appended meanwhile, so `m_text` keeps pointing at a live string in the list.
    if (m_text)
        return;
    if (m_property) {
        if (m_property->children.size() + m_property->hrefs.size() == MostPropertyElements) {
            refuseOutOfBounds(QStringLiteral("the answer is too large: a property holds more than %1 elements")
                                  .arg(ImportTexts::number(MostPropertyElements)));
            return;
        }
        // Only direct children are named, as in resourcetype, where they tell the kind; an href is
        // taken at any depth.
        if (m_depth == m_propertyDepth + 1)
            m_property->children.append(qualifiedName(*m_xml));
        if (isDavElement(*m_xml, "href")) {
            m_property->hrefs.append(QString());
            m_text = &m_property->hrefs.last();
            m_textDepth = m_depth;
        }
        return;
    }
    if (m_propDepth > 0) {
        if (m_depth == m_propDepth + 1) {
            m_property = std::make_unique<DavProperty>();
            m_property->name = qualifiedName(*m_xml);
            m_propertyDepth = m_depth;
        }
        return;
    }
    if (isDavElement(*m_xml, "response")) {
        if (m_resource)
            return;
        if (m_resourcesRead == MostResources) {
            refuseOutOfBounds(QStringLiteral("the answer is too large: it lists more than %1 resources")
                       .arg(ImportTexts::number(MostResources)));
            return;
        }
        m_resource = std::make_unique<DavResource>();
        m_resourceDepth = m_depth;
        return;
    }
    if (!m_resource)
        return;
    // Only an href directly in the response is its address.
    if (isDavElement(*m_xml, "href") && m_depth == m_resourceDepth + 1) {
        m_text = &m_resource->href;
        m_textDepth = m_depth;
    } else if (isDavElement(*m_xml, "propstat")) {
        // Properties wait in `m_found` until their propstat's status is known.
        m_found.clear();
    } else if (isDavElement(*m_xml, "prop")) {
        m_propDepth = m_depth;
    } else if (isDavElement(*m_xml, "status")) {
        m_status.clear();
        m_text = &m_status;
        m_textDepth = m_depth;
    }
}

// Closes what startElement() opened at the same depth. `depth` is that of the element now ending,
// while `m_depth` is already its parent's.
void DavMultistatus::endElement()
{
    const int depth = m_depth--;
    if (m_text && depth == m_textDepth) {
        *m_text = m_text->trimmed();
        const bool status = m_text == &m_status;
        m_text = nullptr;
        if (status && m_resource) {
            // A status directly in the response is the resource's own; a deeper one belongs to a
            // propstat. "HTTP/1.1 200 OK" contains " 200 " and keeps the found properties,
            // "HTTP/1.1 404 Not Found" drops them. This relies on prop coming before status in a
            // propstat, as WebDAV orders them.
            if (depth == m_resourceDepth + 1)
                m_resource->status = m_status;
            else if (m_status.contains(QStringLiteral(" 200 ")))
                m_resource->properties.append(m_found);
            m_found.clear();
        }
        return;
    }
    if (m_property && depth == m_propertyDepth) {
        m_found.append(std::move(*m_property));
        m_property.reset();
    } else if (m_propDepth > 0 && depth == m_propDepth) {
        m_propDepth = 0;
    } else if (m_resource && depth == m_resourceDepth) {
        m_done.append(std::move(*m_resource));
        m_resource.reset();
        // Counted apart from `m_done`, which takeResources() empties, so the limit holds for the
        // whole answer.
        ++m_resourcesRead;
    }
}

// Text may come in several tokens, so it is appended. Outside an href, text at any depth in a
// property joins the property's own.
void DavMultistatus::characters()
{
    if (m_text)
        *m_text += m_xml->text();
    else if (m_property)
        m_property->text += m_xml->text();
}
