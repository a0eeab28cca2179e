#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The folder a web export writes into: the one that holds the index file.
// Every file goes in by a relative path of safe components, written whole
// through QSaveFile, so nothing of an export lands outside the folder and a
// failed write leaves what was there.
class WebExportFolder
{
public:
    // The index file's name is reduced to one safe component with ".html".
    explicit WebExportFolder(const QString &indexPath);

    QString path() const { return m_path; }
    // The index file's name, and that name without its extension, which
    // starts the names of all the export's files.
    QString indexName() const { return m_baseName + QStringLiteral(".html"); }
    QString baseName() const { return m_baseName; }
    QString indexPath() const { return absolutePath(indexName()); }
    // The pictures' folder, from "HtmlImagesDirectory".
    QString imagesFolderName() const { return m_imagesFolderName; }

    // A link, or something that is no folder, in the pictures' folder's
    // place is refused: the reason, or nothing. The folder itself is made
    // with the first picture written into it, so an export without
    // pictures leaves none.
    std::optional<QString> checkImagesFolder() const;
    QString absolutePath(const QString &relativePath) const;
    // Makes the file's folder when it is missing. The reason it failed, or nothing.
    std::optional<QString> write(const QString &relativePath, const QByteArray &data) const;
    // Those of `relativePaths` that exist.
    QStringList existing(const QStringList &relativePaths) const;
    // Files of the pictures' folder whose names begin with one of `prefixes`.
    QStringList existingPictures(const QStringList &prefixes) const;

private:
    QString m_path;
    QString m_baseName;
    QString m_imagesFolderName;
};
