/*
 * Turns a property list file, or a dictionary already in memory, into a checked description. A
 * file that can't be read or whose top level is no dictionary ends in a critical log line and an
 * empty result. What remains goes to a fresh ToolbarDescriptionReader, which takes the path just
 * to name the source in its messages.
 */
#include "widgets/toolbar/ToolbarDescription.h"

#include "platform/plist/PropertyList.h"
#include "widgets/WidgetsLogging.h"
#include "widgets/toolbar/ToolbarDescriptionReader.h"

std::optional<ToolbarDescription> ToolbarDescription::fromFile(const QString &path)
{
    PropertyListError error;
    const std::optional<QVariant> contents = PropertyList::readFile(path, &error);
    if (!contents) {
        qCCritical(widgetsLog).noquote()
            << QStringLiteral("Toolbar description %1 cannot be read: %2").arg(path, error.toString());
        return std::nullopt;
    }
    if (contents->typeId() != QMetaType::QVariantMap) {
        qCCritical(widgetsLog).noquote() << QStringLiteral("Toolbar description %1 is not a dictionary").arg(path);
        return std::nullopt;
    }
    return fromDictionary(contents->toMap(), path);
}

std::optional<ToolbarDescription> ToolbarDescription::fromDictionary(const QVariantMap &dictionary, const QString &source)
{
    return ToolbarDescriptionReader(source).read(dictionary);
}

QString ToolbarDescription::resourcePath(const QString &name, const QString &type)
{
    // Both values go in with one arg call, so a "%2" inside the name is kept as text and not
    // replaced by the type.
    return QStringLiteral(":/toolbars/%1.%2").arg(name, type);
}
