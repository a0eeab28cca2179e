#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

// What the user is told at the end of an import of old files.
class LegacyImportAlerts
{
public:
    // Events that could not be imported, by their texts: listed in the alert
    // when there are few; with 11 or more the alert says so shortly and the
    // log lists them. Nothing for an empty list.
    static void reportFailedEvents(const QStringList &titles, const QString &path, QWidget *window);
    // Pictures that were kept in the old picture format because they could
    // not be decoded, and pictures that could not be saved at all, by name.
    static void reportPictures(const QStringList &keptInOldFormat, const QStringList &notSaved, const QString &path,
                               QWidget *window);
};
