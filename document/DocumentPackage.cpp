#include "document/DocumentPackage.h"

#include "document/CalendarDocument.h"
#include "document/DocumentConstants.h"
#include "document/DocumentLogging.h"
#include "document/PackageEntries.h"
#include "document/PackageStaging.h"
#include "model/Calendar.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "platform/notify/NotificationCenter.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <utime.h>

namespace {

std::optional<DocumentError> writeStore(CalendarDocument &document, const QString &packagePath)
{
    OVManagedObjectContext *context = document.managedObjectContext();
    context->processPendingChanges();
    QString error;
    // Writing reads values only; nothing of it belongs in the undo history.
    const UndoManager::RegistrationOff off(document.undoManager());
    const QString storePath = QDir(packagePath).filePath(DocumentStoreFileName);
    PackageEntries::clearForWriting(storePath);
    if (context->save(storePath, &error))
        return std::nullopt;
    qCWarning(documentLog, "writeToURL: Caught %s: %s", "DocumentWrite", qPrintable(error));
    return DocumentError::make(DocumentErrorCode::DocumentWrite, packagePath, error);
}

void saveSettings(CalendarDocument &document, const QString &packagePath, QString *error)
{
    DocumentSettings &settings = document.settings();
    if (Calendar *calendar = document.calendar())
        settings.setEventDateMap(calendar->eventDateMapForSave());
    PackageEntries::clearForWriting(QDir(packagePath).filePath(DocumentSettingsFileName));
    settings.save(packagePath, error);
}

// Pictures that now read from another file are read again where shown.
void announceCopiedPictures(CalendarDocument &document, const QStringList &names)
{
    const ManagedObject *calendar = document.calendar();
    for (const QString &name : names)
        NotificationCenter::defaultCenter().post(CalendarImageInvalidatedNotification, calendar,
                                                 {{CalendarImageInvalidatedNotificationImageName, name}});
}

void updatePackageModifiedDate(const QString &packagePath)
{
    // The folder's own date, so file browsers list the package as just saved.
    if (::utime(QFile::encodeName(packagePath).constData(), nullptr) != 0)
        qCInfo(documentLog, "DocumentPackage::updatePackageModifiedDate: %s", qPrintable(packagePath));
}

} // namespace

QString DocumentPackage::packagePathForChosenPath(const QString &path)
{
    QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(absolute).suffix().compare(OrvanePackageExtension, Qt::CaseInsensitive) != 0)
        absolute += QLatin1Char('.') + OrvanePackageExtension;
    return absolute;
}

std::optional<DocumentError> DocumentPackage::save(CalendarDocument &document)
{
    const QString packagePath = document.packagePath();
    PackageStaging::clearLeftovers(QFileInfo(packagePath).path());
    if (std::optional<DocumentError> error = writeStore(document, packagePath))
        return error;
    announceCopiedPictures(document, document.pictures().copyImagesToPackage());
    QString settingsError;
    saveSettings(document, packagePath, &settingsError);
    updatePackageModifiedDate(packagePath);
    // The store stands; the settings beside it (the event-date map among
    // them) are the old ones until a save writes them: the document is not
    // saved yet.
    if (!settingsError.isEmpty())
        return DocumentError::make(DocumentErrorCode::DocumentSettingsWrite, packagePath, settingsError);
    document.changeCount().updateChangeCount(DocumentChangeCount::Change::Cleared);
    return std::nullopt;
}

std::optional<DocumentError> DocumentPackage::saveSettingsOnly(CalendarDocument &document)
{
    const QString packagePath = document.packagePath();
    QString settingsError;
    saveSettings(document, packagePath, &settingsError);
    if (!settingsError.isEmpty())
        return DocumentError::make(DocumentErrorCode::DocumentSettingsWrite, packagePath, settingsError);
    return std::nullopt;
}

std::optional<DocumentError> DocumentPackage::saveAs(CalendarDocument &document, const QString &chosenPath)
{
    const QString packagePath = packagePathForChosenPath(chosenPath);
    if (!document.packagePath().isEmpty() && QFileInfo(packagePath) == QFileInfo(document.packagePath()))
        return DocumentError::make(DocumentErrorCode::SavingAsSameDocument, packagePath);

    PackageStaging::clearLeftovers(QFileInfo(packagePath).path());
    PackageStaging staging(packagePath);
    if (!staging.isValid())
        return DocumentError::make(DocumentErrorCode::DocumentPackageCreation, packagePath, staging.errorString());
    if (::mkdir(QFile::encodeName(QDir(staging.path()).filePath(DocumentPicturesFolderName)).constData(), 0777) != 0)
        return DocumentError::make(DocumentErrorCode::DocumentPackageCreation, packagePath,
                                   QString::fromLocal8Bit(std::strerror(errno)));

    if (std::optional<DocumentError> error = writeStore(document, staging.path())) {
        error->filePath = packagePath;
        return error;
    }
    // The pictures' entries follow the copies; kept aside until the package stands.
    PictureIndex &pictures = document.pictures();
    const QHash<QString, PictureIndex::Entry> formerPictures = pictures.entries();
    QString pictureFailure;
    const QStringList copied = pictures.copyImagesToPackage(staging.path(), &pictureFailure);
    const auto failed = [&](DocumentErrorCode code, const QString &detail) {
        pictures.setEntries(formerPictures);
        return DocumentError::make(code, packagePath, detail);
    };
    // A picture left behind would be lost with the package it stayed in.
    if (!pictureFailure.isEmpty())
        return failed(DocumentErrorCode::DocumentWrite, pictureFailure);
    QString settingsError;
    saveSettings(document, staging.path(), &settingsError);
    // Unlike a save in place, there is no settings file to fall back on, and
    // a package without one does not open.
    if (!settingsError.isEmpty())
        return failed(DocumentErrorCode::DocumentWrite, settingsError);

    switch (staging.putInPlace()) {
    case PackageStaging::Placing::Placed:
        break;
    case PackageStaging::Placing::CannotReplace:
        return failed(DocumentErrorCode::ReplacingExistingFile, staging.errorString());
    case PackageStaging::Placing::CannotPlace:
        return failed(DocumentErrorCode::DocumentPackageCreation, staging.errorString());
    }
    pictures.rebaseFolder(staging.path(), packagePath);
    document.setPackagePath(packagePath);
    announceCopiedPictures(document, copied);
    document.changeCount().updateChangeCount(DocumentChangeCount::Change::Cleared);
    return std::nullopt;
}

std::optional<DocumentError> DocumentPackage::readStore(CalendarDocument &document, const QString &packagePath)
{
    QString error;
    if (!document.managedObjectContext()->load(QDir(packagePath).filePath(DocumentStoreFileName), &error))
        return DocumentError::make(DocumentErrorCode::DocumentRead, packagePath, error);
    document.calendarWasReplaced();
    return std::nullopt;
}
