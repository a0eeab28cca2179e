#include "exchange/calendars/DavMultistatus.h"

#include <QXmlStreamReader>

namespace {

const QString Dav = QStringLiteral("DAV:");

QString qualified(const QXmlStreamReader &xml)
{
    return xml.namespaceUri().toString() + u' ' + xml.name().toString();
}

bool isDav(const QXmlStreamReader &xml, const char *name)
{
    return xml.namespaceUri() == Dav && xml.name() == QLatin1String(name);
}

// Reads from a property's start to its end.
DavProperty readProperty(QXmlStreamReader &xml)
{
    DavProperty property;
    property.name = qualified(xml);
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (depth == 1)
                property.children.append(qualified(xml));
            if (isDav(xml, "href")) {
                property.hrefs.append(xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
                continue;
            }
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::Characters) {
            property.text += xml.text();
        } else if (token == QXmlStreamReader::DTD) {
            xml.raiseError(QStringLiteral("a document type declaration"));
        }
    }
    return property;
}

} // namespace

const DavProperty *DavResource::property(const QString &name) const
{
    for (const DavProperty &found : properties)
        if (found.name == name)
            return &found;
    return nullptr;
}

std::optional<QList<DavResource>> DavMultistatus::read(const QByteArray &body)
{
    QXmlStreamReader xml(body);
    QList<DavResource> resources;
    std::optional<DavResource> resource;
    QList<DavProperty> found;
    bool inProp = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return std::nullopt;
        if (token == QXmlStreamReader::StartElement) {
            if (isDav(xml, "response")) {
                if (resources.size() >= MostResources)
                    return std::nullopt;
                resource.emplace();
            } else if (resource && isDav(xml, "href") && !inProp) {
                resource->href = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            } else if (resource && isDav(xml, "propstat")) {
                found.clear();
            } else if (resource && isDav(xml, "prop")) {
                inProp = true;
            } else if (inProp) {
                found.append(readProperty(xml));
            } else if (resource && isDav(xml, "status")) {
                const QString status = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (status.contains(QStringLiteral(" 200 ")))
                    resource->properties.append(found);
                found.clear();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (isDav(xml, "prop"))
                inProp = false;
            else if (isDav(xml, "response") && resource) {
                resources.append(*resource);
                resource.reset();
            }
        }
    }
    if (xml.hasError())
        return std::nullopt;
    return resources;
}
