#include "platform/plist/PropertyList.h"

#include "platform/files/FolderHandle.h"
#include "platform/files/FolderSaveFile.h"
#include "platform/files/WholeWrite.h"
#include "platform/plist/PropertyListReader.h"
#include "platform/plist/PropertyListWriter.h"

#include <QFile>
#include <QFileInfo>

std::optional<QVariant> PropertyList::fromXml(const QByteArray &xml, PropertyListError *error)
{
    return PropertyListReader(xml).read(error);
}

QByteArray PropertyList::toXml(const QVariant &value, PropertyListError *error)
{
    return PropertyListWriter().write(value, error).value_or(QByteArray());
}

std::optional<QVariant> PropertyList::readFile(const QString &path, PropertyListError *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = {0, QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
        return std::nullopt;
    }
    return fromXml(file.readAll(), error);
}

bool PropertyList::writeFile(const QVariant &value, const QString &path, PropertyListError *error)
{
    // The folder is the caller's, as named (a link to it included).
    const QFileInfo file(path);
    FolderHandle::Opened folder = FolderHandle::open(file.path(), BoundedFile::Links::Followed);
    if (const QString *refusal = std::get_if<QString>(&folder)) {
        if (error)
            *error = {0, QStringLiteral("cannot write %1: %2").arg(path, *refusal)};
        return false;
    }
    return writeFile(value, *std::get<std::shared_ptr<const FolderHandle>>(folder), file.fileName(), error);
}

bool PropertyList::writeFile(const QVariant &value, const FolderHandle &folder, const QString &name,
                             PropertyListError *error)
{
    const QByteArray xml = toXml(value, error);
    if (xml.isEmpty())
        return false;
    FolderSaveFile file(folder, name);
    QString reason;
    if (file.open(&reason) && WholeWrite::write(file.file(), xml) && file.commit(&reason))
        return true;
    if (error)
        *error = {0, QStringLiteral("cannot write %1: %2").arg(name, reason.isEmpty() ? file.file().errorString() : reason)};
    return false;
}
