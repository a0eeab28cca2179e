/*
 * Holds the listed files in one sorted list and serves it to the view. Each addition goes in at
 * its place by name, so the row order is the sort order and the binary search in addFilePath can
 * rely on it. Changes are made between the model's begin and end calls, which is how the view and
 * the window's buttons learn of them.
 */
#include "exchange/legacy/ImageMoverFileList.h"

#include "graphics/ImageVariants.h"

#include <QCollator>
#include <QFileIconProvider>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int IconSize = 16;

QIcon smallFileIcon(const QString &path)
{
    const QIcon icon = QFileIconProvider().icon(QFileInfo(path));
    // Asked for at 32 and scaled smoothly down to 16. When no picture comes out, the provider's
    // icon is used unscaled.
    const QImage image = icon.pixmap(QSize(IconSize * 2, IconSize * 2)).toImage();
    if (image.isNull())
        return icon;
    return QIcon(QPixmap::fromImage(smoothScaledImageWithSize(image, QSize(IconSize, IconSize))));
}

} // namespace

int ImageMoverFileList::rowCount(const QModelIndex &parent) const
{
    // The list is flat: an entry has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ImageMoverFileList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.name;
    case Qt::DecorationRole:
        return entry.icon;
    case Qt::ToolTipRole:
    case PathRole:
        return entry.path;
    default:
        return {};
    }
}

bool ImageMoverFileList::isExistingFile(const QString &path) const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const Entry &entry) { return entry.path == path; });
}

bool ImageMoverFileList::addFilePath(const QString &path)
{
    if (path.isEmpty() || isExistingFile(path))
        return false;
    // completeBaseName cuts at the last dot, so "Art.old.doc" is listed as "Art.old".
    const Entry entry{path, QFileInfo(path).completeBaseName(), smallFileIcon(path)};
    // As people sort names: "apple" before "Mango", "Art 2" before "Art 10".
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    const auto before = [&collator](const Entry &a, const Entry &b) {
        const int order = collator.compare(a.name, b.name);
        // Equal names fall back to the path, so files of one name from two folders keep a fixed
        // order.
        return order != 0 ? order < 0 : a.path < b.path;
    };
    const auto place = std::upper_bound(m_entries.begin(), m_entries.end(), entry, before);
    // With "Art 2" and "Art 10" listed, "Art 5" gets row 1. The view must be told the row before
    // the entry goes in.
    const int row = int(place - m_entries.begin());
    beginInsertRows({}, row, row);
    m_entries.insert(row, entry);
    endInsertRows();
    return true;
}

void ImageMoverFileList::removeFilePath(const QString &path)
{
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row).path == path) {
            beginRemoveRows({}, row, row);
            m_entries.removeAt(row);
            endRemoveRows();
            return;
        }
    }
}

void ImageMoverFileList::clear()
{
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

QStringList ImageMoverFileList::paths() const
{
    QStringList paths;
    for (const Entry &entry : m_entries)
        paths.append(entry.path);
    return paths;
}
