#include "platform/plist/PropertyList.h"

#include "platform/files/WholeWrite.h"
#include "platform/plist/PropertyListReader.h"
#include "platform/plist/PropertyListWriter.h"

#include <QFile>
#include <QSaveFile>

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
    const QByteArray xml = toXml(value, error);
    if (xml.isEmpty())
        return false;
    QSaveFile file(path);
    QString reason;
    if (file.open(QIODevice::WriteOnly) && WholeWrite::write(file, xml) && WholeWrite::commit(file, &reason))
        return true;
    if (error)
        *error = {0, QStringLiteral("cannot write %1: %2").arg(path, reason.isEmpty() ? file.errorString() : reason)};
    return false;
}
