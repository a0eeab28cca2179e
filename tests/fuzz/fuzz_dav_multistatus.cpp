// A calendar or address server's answer from the fuzzer's bytes, read as the
// server import reads one: the resources of the Multi-Status body, the
// addresses they name resolved against the server's, and the properties
// the import looks up in them.
#include "exchange/calendars/DavMultistatus.h"

#include <QUrl>

#include <cstddef>
#include <cstdint>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QList<DavResource>> resources =
        DavMultistatus::read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!resources)
        return 0;
    const QUrl server(QStringLiteral("https://calendars.example.com/dav/"));
    for (const DavResource &resource : *resources) {
        server.resolved(QUrl(resource.href)).path();
        for (const QString &name : LookedUp)
            if (const DavProperty *property = resource.property(name)) {
                for (const QString &href : property->hrefs)
                    [[maybe_unused]] const QUrl resolved = server.resolved(QUrl(href));
                [[maybe_unused]] const QByteArray text = property->text.trimmed().toUtf8();
            }
    }
    return 0;
}
