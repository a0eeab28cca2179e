#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QList>
#include <QString>

// The files of the picture mover: no path twice, in order of their names.
// Each shows its name (the file name without extension) and its icon, and
// tells its path as its tooltip.
class ImageMoverFileList : public QAbstractListModel
{
    Q_OBJECT
public:
    // The role that answers an entry's path.
    static constexpr int PathRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    bool isExistingFile(const QString &path) const;
    // False, and nothing added, for an empty or listed path.
    bool addFilePath(const QString &path);
    void removeFilePath(const QString &path);
    void clear();
    // In the order shown.
    QStringList paths() const;

private:
    struct Entry
    {
        QString path;
        QString name;
        QIcon icon;
    };

    QList<Entry> m_entries;
};
