#include "document/DocumentPackage.h"

#include "document/CalendarDocument.h"
#include "document/DocumentConstants.h"
#include "document/DocumentLogging.h"
#include "document/PackageStaging.h"
#include "document/UnusedPictures.h"
#include "model/Calendar.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "platform/files/FolderHandle.h"
#include "platform/notify/NotificationCenter.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

std::optional<DocumentError> writeStore(CalendarDocument &document, const FolderHandle &package,
                                        const QString &packagePath)
{
    OVManagedObjectContext *context = document.managedObjectContext();
    context->processPendingChanges();
    QString error;
    // Writing reads values only; nothing of it belongs in the undo history.
    const UndoManager::RegistrationOff off(document.undoManager());
    if (context->save(package, DocumentStoreFileName, &error))
        return std::nullopt;
    qCWarning(documentLog, "writeToURL: Caught %s: %s", "DocumentWrite", qPrintable(error));
    return DocumentError::make(DocumentErrorCode::DocumentWrite, packagePath, error);
}

void saveSettings(CalendarDocument &document, const FolderHandle &package, const QString &packagePath, QString *error)
{
    DocumentSettings &settings = document.settings();
    if (Calendar *calendar = document.calendar())
        settings.setEventDateMap(calendar->eventDateMapForSave());
    settings.save(package, packagePath, error);
}

// Pictures that now read from another file are read again where shown.
void announceCopiedPictures(CalendarDocument &document, const QStringList &names)
{
    for (const QString &name : names)
        document.announcePictureChanged(name);
}

void updatePackageModifiedDate(const FolderHandle &package)
{
    // The folder's own date, so file browsers list the package as just saved.
    if (::futimens(package.descriptor(), nullptr) != 0)
        qCInfo(documentLog, "DocumentPackage::updatePackageModifiedDate: %s", std::strerror(errno));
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
    const std::shared_ptr<const FolderHandle> package = document.packageFolder();
    if (!package)
        return DocumentError::make(DocumentErrorCode::DocumentWrite, packagePath, QStringLiteral("the package is not open"));
    PackageStaging::clearLeftovers(QFileInfo(packagePath).path());
    if (std::optional<DocumentError> error = writeStore(document, *package, packagePath))
        return error;
    // The store that names the pictures kept stands: those nothing can
    // bring back go from the package.
    PictureIndex &pictures = document.pictures();
    UnusedPictures::cleanupUnusedImages(*document.managedObjectContext(), pictures);
    announceCopiedPictures(document, pictures.copyImagesToPackage());
    QString settingsError;
    saveSettings(document, *package, packagePath, &settingsError);
    updatePackageModifiedDate(*package);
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
    const std::shared_ptr<const FolderHandle> package = document.packageFolder();
    if (!package)
        return DocumentError::make(DocumentErrorCode::DocumentSettingsWrite, packagePath,
                                   QStringLiteral("the package is not open"));
    QString settingsError;
    saveSettings(document, *package, packagePath, &settingsError);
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
    const FolderHandle &package = *staging.folder();
    FolderHandle::Opened picturesFolder = package.madeFolder(DocumentPicturesFolderName);
    if (const QString *refusal = std::get_if<QString>(&picturesFolder))
        return DocumentError::make(DocumentErrorCode::DocumentPackageCreation, packagePath, *refusal);

    if (std::optional<DocumentError> error = writeStore(document, package, packagePath))
        return error;
    // Pictures nothing can bring back are not carried into the new package.
    PictureIndex &pictures = document.pictures();
    QString pictureFailure;
    PictureIndex::PackageCopy copy = pictures.copyImagesInto(
        {staging.folder(), std::get<std::shared_ptr<const FolderHandle>>(std::move(picturesFolder)), {}, {}},
        UnusedPictures::removable(*document.managedObjectContext(), pictures), &pictureFailure);
    // A picture left behind would be lost with the package it stayed in.
    if (!pictureFailure.isEmpty())
        return DocumentError::make(DocumentErrorCode::DocumentWrite, packagePath, pictureFailure);
    QString settingsError;
    saveSettings(document, package, packagePath, &settingsError);
    // Unlike a save in place, there is no settings file to fall back on, and
    // a package without one does not open.
    if (!settingsError.isEmpty())
        return DocumentError::make(DocumentErrorCode::DocumentWrite, packagePath, settingsError);

    switch (staging.putInPlace()) {
    case PackageStaging::Placing::Placed:
        break;
    case PackageStaging::Placing::CannotReplace:
        return DocumentError::make(DocumentErrorCode::ReplacingExistingFile, packagePath, staging.errorString());
    case PackageStaging::Placing::CannotPlace:
        return DocumentError::make(DocumentErrorCode::DocumentPackageCreation, packagePath, staging.errorString());
    }
    const QStringList copied = copy.copied;
    pictures.takeCopy(std::move(copy));
    document.setPackage(packagePath, staging.folder());
    announceCopiedPictures(document, copied);
    document.changeCount().updateChangeCount(DocumentChangeCount::Change::Cleared);
    return std::nullopt;
}

std::optional<DocumentError> DocumentPackage::readStore(CalendarDocument &document, const FolderHandle &package,
                                                       const QString &packagePath)
{
    QString error;
    if (!document.managedObjectContext()->load(package, DocumentStoreFileName, &error))
        return DocumentError::make(DocumentErrorCode::DocumentRead, packagePath, error);
    document.calendarWasReplaced();
    return std::nullopt;
}
