/*
 * Resolves an export's relative paths against the index file's folder, and writes, looks up and
 * lists files there. The constructor fixes the folder and both names once; the const methods then
 * turn relative paths into full ones through absolutePath, which passes them through
 * WebPictureWriter::safeRelativePath. Failures come back as localized text for the caller to
 * gather.
 */
#include "exchange/web/WebExportFolder.h"

#include "elements/html/ElementHtml.h"
#include "elements/html/WebPictureWriter.h"
#include "platform/files/SafeFileName.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString DefaultBaseName = QStringLiteral("index");

} // namespace

// m_baseName must be set before the pictures' folder name, which is built from it, so the
// declaration order of the members matters. For "Plan.old.html" the complete base name is
// "Plan.old", as just the last extension is cut.
WebExportFolder::WebExportFolder(const QString &indexPath)
    : m_path(QFileInfo(indexPath).absolutePath())
    , m_baseName(safeFileNameComponent(QFileInfo(indexPath).completeBaseName(), DefaultBaseName))
    , m_imagesFolderName(safeFileNameComponent(ElementHtml::fragment("HtmlImagesDirectory", {m_baseName}),
                                               DefaultBaseName + QStringLiteral("_images")))
{
}

std::optional<QString> WebExportFolder::checkImagesFolder() const
{
    const QString images = absolutePath(m_imagesFolderName);
    const QFileInfo info(images);
    // The link test is needed because exists() and isDir() follow links: a link to a folder would
    // pass as a folder, and a dangling one would count as missing.
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return stringWithFormat(ovString(QStringLiteral("WebExportImagesFolderRefused")), {images});
    return std::nullopt;
}

QString WebExportFolder::absolutePath(const QString &relativePath) const
{
    return QDir(m_path).filePath(WebPictureWriter::safeRelativePath(relativePath));
}

std::optional<QString> WebExportFolder::write(const QString &relativePath, const QByteArray &data) const
{
    const QString path = absolutePath(relativePath);
    const QString parent = QFileInfo(path).absolutePath();
    if (!QFileInfo(parent).isDir() && !QDir().mkpath(parent))
        return stringWithFormat(ovString(QStringLiteral("WebExportWriteFailed")), {parent, QString()});
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return std::nullopt;
    return stringWithFormat(ovString(QStringLiteral("WebExportWriteFailed")), {path, file.errorString()});
}

QStringList WebExportFolder::existing(const QStringList &relativePaths) const
{
    QStringList found;
    for (const QString &relative : relativePaths) {
        if (QFileInfo::exists(absolutePath(relative)))
            found << relative;
    }
    return found;
}

QStringList WebExportFolder::existingPictures(const QStringList &prefixes) const
{
    QStringList found;
    const QDir images(absolutePath(m_imagesFolderName));
    if (QFileInfo(images.path()).isSymLink())
        return found;
    for (const QString &name : images.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        for (const QString &prefix : prefixes) {
            // The underscore ends the stamp, so the prefix "index_202403" takes
            // "index_202403_4.png" but not "index_20240310_4.png".
            if (name.startsWith(prefix + QLatin1Char('_'))) {
                found << m_imagesFolderName + QLatin1Char('/') + name;
                // One match is enough; going on could list the same name twice.
                break;
            }
        }
    }
    return found;
}
