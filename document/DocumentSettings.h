#pragma once

#include "platform/values/SortDescriptor.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <optional>

// A document's own settings, kept in its package as "documentsettings.plist":
// its identity, version stamps, the window's and the event list's state, the
// saved per-day event map and the document's default appearances.
//
// - Every key the program reads has a default, filled in when the settings
//   are loaded or made; a stored value of the wrong kind (the file comes from
//   outside) is replaced by the default rather than trusted. Keys the program
//   does not know are kept as they were.
// - Setters change the settings alone: they do not mark the document edited,
//   and an untitled document keeps them in memory until its first save.
// - Writing stamps the program's version and build and the oldest version that
//   opens the document; it replaces the file atomically.
class FolderHandle;

class DocumentSettings
{
public:
    // A new document's settings: the defaults, with a fresh identity.
    DocumentSettings();

    // Writes the settings file into the package held open as `package`
    // (see above); `packagePath` names it in the log.
    bool save(const FolderHandle &package, const QString &packagePath, QString *error);

    const QVariantMap &values() const { return m_values; }
    // Replaces them all (the defaults are filled in again).
    void setValues(const QVariantMap &values);
    QVariant value(const QString &key) const { return m_values.value(key); }
    void setValue(const QString &key, const QVariant &value);
    void removeValue(const QString &key) { m_values.remove(key); }

    qint64 documentVersion() const;
    QString guidString() const;
    double eventTableWidth() const;
    void setEventTableWidth(double width);
    bool eventTableShowing() const;
    void setEventTableShowing(bool showing);
    bool documentOpenCurrDateBehavior() const;
    // The menu's tags: 0 opens on today's page, 1 on the page it was saved on;
    // other tags change nothing.
    void setDocumentOpenBehavior(int tag);
    // The event table's columns as the user set them: their archive (the
    // table's own format) and the list's width they were set for, which an
    // older document does not hold.
    struct EventTableColumns
    {
        QByteArray archive;
        std::optional<int> setForListWidth;
    };
    EventTableColumns eventTableColumns() const;
    void setEventTableColumns(const EventTableColumns &columns);
    QList<SortDescriptor> eventTableSortDescriptors() const;
    void setEventTableSortDescriptors(const QList<SortDescriptor> &descriptors);
    // The stored rectangle rounded down, when it is larger than 1 × 1 and
    // some screen shows it; else the null rectangle.
    QRectF windowContentRect() const;
    void setWindowContentRect(const QRectF &rect);
    QVariantMap eventDateMap() const;
    // An empty map removes the key.
    void setEventDateMap(const QVariantMap &map);

    // The stamps of the document as read, for the version check.
    struct VersionStamps
    {
        QString editorVersion;
        QString editorBuildNumber;
        QString minimumEditorVersion;
    };
    static VersionStamps versionStamps(const QVariantMap &settings);

    // The settings file read strictly: a dictionary, or nothing and the reason.
    static std::optional<QVariantMap> readFile(const FolderHandle &package, QString *error);

private:
    void fillInDefaults();
    void stampVersions(const QString &packagePath);

    QVariantMap m_values;
};
