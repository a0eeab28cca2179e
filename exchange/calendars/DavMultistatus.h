#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <variant>

class QXmlStreamReader;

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
    // The status of the response itself, where it gives one in place of
    // its properties' (a missing resource's "HTTP/1.1 404 Not Found").
    QString status;
    // The properties the server found (status 200).
    QList<DavProperty> properties;

    const DavProperty *property(const QString &name) const;
};

// Reads a 207 Multi-Status body as it arrives, handing over each resource
// once its element has ended, so that an answer of many calendar objects is
// never held whole. The answer is refused, at the piece that shows it, when
// its root is not DAV:multistatus, when it is not well-formed XML or carries
// a document type declaration (entities are never expanded), or when it
// goes past the bounds of any answer: its nesting, its elements, what one
// property keeps and its resources. A server nesting a million elements is
// refused at the thirty-third.
class DavMultistatus
{
public:
    // A Multi-Status nests six deep, and a property's own value a few more.
    static constexpr int MostDepth = 32;
    static constexpr int MostResources = 100000;
    // Some seven elements a resource, and room for properties of many more.
    static constexpr qint64 MostElements = 2000000;
    // The child elements and hrefs one property keeps: a resource type has a
    // few, a set of privileges some dozens.
    static constexpr qsizetype MostPropertyElements = 10000;

    DavMultistatus();
    ~DavMultistatus();
    DavMultistatus(const DavMultistatus &) = delete;
    DavMultistatus &operator=(const DavMultistatus &) = delete;

    // Reads as far as `piece` goes; false once the answer is refused.
    bool addData(const QByteArray &piece);
    // The answer has ended: false when it is refused, or broke off.
    bool finish();
    // The resources read since the last take, in order.
    QList<DavResource> takeResources();
    // Why the answer was refused, to stand alone or follow "failed: ".
    const QString &fault() const { return m_fault; }
    // Refused for what no answer may be (its nesting, elements, resources,
    // a document type), rather than for being no readable Multi-Status.
    bool outOfBounds() const { return m_outOfBounds; }

    // A whole answer: its resources, or why it is refused.
    static std::variant<QList<DavResource>, QString> read(const QByteArray &body);

private:
    void readTokens();
    void startElement();
    void endElement();
    void characters();
    void refuse(const QString &fault);
    void refuseOutOfBounds(const QString &fault);

    std::unique_ptr<QXmlStreamReader> m_xml;
    QString m_fault;
    bool m_outOfBounds = false;
    bool m_ended = false;
    int m_depth = 0;
    qint64 m_elements = 0;
    qint64 m_resourcesRead = 0;
    QList<DavResource> m_done;
    // The resource being read, from its start to its end.
    std::unique_ptr<DavResource> m_resource;
    int m_resourceDepth = 0;
    // The properties of the propstat being read, kept once its status says found.
    QList<DavProperty> m_found;
    int m_propDepth = 0;
    std::unique_ptr<DavProperty> m_property;
    int m_propertyDepth = 0;
    // Where the text read goes (a resource's href, a status, a property's
    // href), and the depth of the element it is the text of.
    QString *m_text = nullptr;
    int m_textDepth = 0;
    QString m_status;
};
