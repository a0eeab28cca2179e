#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <variant>

// Where a publication goes on the server: the folder named by the user below
// the server's address. Every path from outside (the folder, each file of the
// export) is checked component by component before anything is asked of the
// server, so that nothing lands beside or above the folder: no empty, "." or
// ".." component, no "/", "\" or control character, and none of these once
// percent escapes are decoded either, since some servers decode them again.
// Each component is percent-encoded on its way into an address.
class PublishDestination
{
public:
    // The refusals are sentences shown to the user as they are.

    // The address (an https URL, the scheme added when missing) and the folder
    // text ("Calendar/2008"), or why they are refused.
    static std::variant<PublishDestination, QString> make(const QString &address, const QString &folder);
    // The components of a relative path, or why it is refused, the path
    // named by its role ("file").
    static std::variant<QStringList, QString> components(const QString &relativePath, const QString &role);
    // The server address as the user gave it, normalised.
    static std::variant<QUrl, QString> serverAddress(const QString &address);

    QUrl address() const { return m_address; }
    const QStringList &folder() const { return m_folder; }
    // Each folder from the first component down to the destination itself.
    QList<QUrl> folderChain() const;
    // The address of `components` below the destination; a folder's ends with "/".
    QUrl url(const QStringList &components, bool isFolder = false) const;
    // The published site, for the browser.
    QUrl siteUrl() const { return url({}, true); }

private:
    PublishDestination(const QUrl &address, const QStringList &folder);

    QUrl m_address;
    QStringList m_folder;
};
