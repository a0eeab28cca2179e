/*
 * Turns a typed server address and folder into checked URLs. make is the step that joins the two
 * checks: serverAddress settles the address and components splits the folder, each giving back
 * either its value or a sentence telling why it was refused. Names are held unencoded as separate
 * components and encoded only when url builds a path, so a character inside a name cannot be taken
 * for a separator.
 */
#include "exchange/publish/PublishDestination.h"

namespace {

// Format characters count too, because they are invisible or change how the text around them is
// shown, as the right-to-left override does.
bool holdsControl(const QString &text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return true;
    return false;
}

// Why one component is refused, to follow "is refused: ", or an empty text.
QString componentRefusal(const QString &component)
{
    if (component.isEmpty())
        return QStringLiteral("it holds an empty folder or file name");
    // Looks at the name as typed and again with its percent codes decoded, so that “%2E%2E” is
    // refused like “..” and “a%2Fb” like a name with a slash.
    for (const QString &form : {component, QUrl::fromPercentEncoding(component.toUtf8())}) {
        if (form == QStringLiteral(".") || form == QStringLiteral(".."))
            return QStringLiteral("“%1” leads out of its folder").arg(component);
        if (form.contains(u'/') || form.contains(u'\\'))
            return QStringLiteral("“%1” holds a slash").arg(component);
        if (holdsControl(form))
            return QStringLiteral("“%1” holds a control character").arg(component.toHtmlEscaped());
    }
    return {};
}

// Encodes each name by itself and then joins them, which keeps the joining slashes plain: “my
// site” and “a” give “my%20site/a”.
QString encodedPath(const QStringList &components)
{
    QStringList encoded;
    for (const QString &component : components)
        encoded << QString::fromLatin1(QUrl::toPercentEncoding(component));
    return encoded.join(u'/');
}

} // namespace

PublishDestination::PublishDestination(const QUrl &address, const QStringList &folder)
    : m_address(address)
    , m_folder(folder)
{
}

// The role only words the refusal. Empty parts are refused, so “a//b” and “a/b/” both fail; the
// leading slash is caught first to get a clearer message.
std::variant<QStringList, QString> PublishDestination::components(const QString &relativePath, const QString &role)
{
    if (relativePath.startsWith(u'/') || relativePath.startsWith(u'\\'))
        return QStringLiteral("The %1 “%2” is not a relative path.").arg(role, relativePath);
    const QStringList parts = relativePath.split(u'/');
    for (const QString &part : parts) {
        const QString refused = componentRefusal(part);
        if (!refused.isEmpty())
            return QStringLiteral("The %1 “%2” is refused: %3.").arg(role, relativePath, refused);
    }
    return parts;
}

std::variant<QUrl, QString> PublishDestination::serverAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("There is no server address.");
    QUrl url(trimmed.contains(QStringLiteral("://")) ? trimmed : QStringLiteral("https://") + trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("This is not a server address: “%1”.").arg(trimmed);
    // A password in the address would be stored with it in the settings.
    if (!url.userInfo().isEmpty())
        return QStringLiteral("The address holds a user name; give it in its own field.");
    if (url.hasQuery() || url.hasFragment())
        return QStringLiteral("The address holds a query or a fragment.");
    // url appends the folder straight to this path; without the slash, “/dav” and “site” would run
    // together as “/davsite”.
    if (!url.path().endsWith(u'/'))
        url.setPath(url.path() + u'/');
    return url;
}

std::variant<PublishDestination, QString> PublishDestination::make(const QString &address, const QString &folder)
{
    std::variant<QUrl, QString> server = serverAddress(address);
    if (const QString *refused = std::get_if<QString>(&server))
        return *refused;
    if (folder.isEmpty())
        return QStringLiteral("There is no destination folder.");
    std::variant<QStringList, QString> parts = components(folder, QStringLiteral("destination folder"));
    if (const QString *refused = std::get_if<QString>(&parts))
        return *refused;
    return PublishDestination(std::get<QUrl>(server), std::get<QStringList>(parts));
}

// From the uppermost folder down, so each comes after its parent: “a/b” gives the URLs of “a/” and
// “a/b/”. The server address itself is not among them.
QList<QUrl> PublishDestination::folderChain() const
{
    QList<QUrl> chain;
    for (qsizetype depth = 1; depth <= m_folder.size(); ++depth) {
        PublishDestination upper(m_address, m_folder.mid(0, depth));
        chain << upper.url({}, true);
    }
    return chain;
}

QUrl PublishDestination::url(const QStringList &components, bool isFolder) const
{
    QString path = m_address.path(QUrl::FullyEncoded) + encodedPath(m_folder + components);
    if (isFolder)
        path += u'/';
    QUrl url = m_address;
    // The path is already encoded, and strict mode takes it so. The default mode would encode the
    // percent signs again and turn “%20” into “%2520”.
    url.setPath(path, QUrl::StrictMode);
    return url;
}
