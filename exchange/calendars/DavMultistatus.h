#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A property of a WebDAV answer: its hrefs, the names ("namespace local") of
// its child elements and its text.
struct DavProperty
{
    QString name;
    QStringList hrefs;
    QStringList children;
    QString text;
};

struct DavResource
{
    QString href;
    // The properties the server found (status 200).
    QList<DavProperty> properties;

    const DavProperty *property(const QString &name) const;
};

// Reads a 207 Multi-Status body. None when the text is not well-formed XML
// or carries a document type declaration (entities are never expanded).
class DavMultistatus
{
public:
    static constexpr int MostResources = 100000;

    static std::optional<QList<DavResource>> read(const QByteArray &body);
};
