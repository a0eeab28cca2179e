// A calendar or address server's answer from the fuzzer's bytes, read as the
// server import reads one: whole, and as it arrives in pieces of a size the
// first byte picks, which must come to as many resources or to a refusal
// both times; then the addresses they name resolved against the server's, and
// the properties the import looks up in them.
#include "ReaderAnswer.h"

#include "exchange/calendars/DavMultistatus.h"

#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QStringList LookedUp = {
    QStringLiteral("DAV: current-user-principal"),
    QStringLiteral("urn:ietf:params:xml:ns:caldav calendar-home-set"),
    QStringLiteral("urn:ietf:params:xml:ns:carddav addressbook-home-set"),
    QStringLiteral("DAV: resourcetype"),
    QStringLiteral("DAV: displayname"),
    QStringLiteral("urn:ietf:params:xml:ns:caldav calendar-data"),
    QStringLiteral("urn:ietf:params:xml:ns:carddav address-data"),
};

// The resources of `body` read a piece at a time, or why it was refused.
std::variant<QList<DavResource>, QString> readInPieces(const QByteArray &body, qsizetype piece)
{
    DavMultistatus reader;
    QList<DavResource> resources;
    for (qsizetype at = 0; at < body.size(); at += piece) {
        if (!reader.addData(body.mid(at, piece)))
            return reader.fault();
        resources += reader.takeResources();
    }
    if (!reader.finish())
        return reader.fault();
    return resources;
}

// Qt's XML reader looks for "]]>" in text only within the data it was
// given at once: the sequence split over two pieces passes. That one fault
// of the whole answer may be missed when it comes in pieces; it hides no
// text and changes no resource.
bool onlyAFaultPiecesMiss(const std::variant<QList<DavResource>, QString> &whole)
{
    const QString *fault = std::get_if<QString>(&whole);
    return fault && fault->contains(QStringLiteral("Sequence ']]>' not allowed in content"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype piece = 1 + data[0];
    const QByteArray body(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    const std::variant<QList<DavResource>, QString> whole = DavMultistatus::read(body);
    const std::variant<QList<DavResource>, QString> pieces = readInPieces(body, piece);
    if (whole.index() != pieces.index() && !onlyAFaultPiecesMiss(whole))
        std::abort();
    if (std::holds_alternative<QString>(whole) || std::holds_alternative<QString>(pieces))
        return readerTook(false);
    const QList<DavResource> &resources = std::get<QList<DavResource>>(whole);
    if (resources.size() != std::get<QList<DavResource>>(pieces).size())
        std::abort();
    const QUrl server(QStringLiteral("https://calendars.example.com/dav/"));
    for (const DavResource &resource : resources) {
        server.resolved(QUrl(resource.href)).path();
        for (const QString &name : LookedUp)
            if (const DavProperty *property = resource.property(name)) {
                for (const QString &href : property->hrefs)
                    [[maybe_unused]] const QUrl resolved = server.resolved(QUrl(href));
                [[maybe_unused]] const QByteArray text = property->text.trimmed().toUtf8();
            }
    }
    return readerTook(true);
}
