/*
 * Reads template archives into checked dictionaries and writes dictionaries back as archives.
 * Whole reads and listings fetch their bytes under the same size limit, decode them and then pass
 * through checked(), so they refuse the same wrong keys and old versions. A listing keeps the
 * file's path in its entry, and readListed() uses that path later to load the rest. Refusals
 * travel as text in Contents::problem beside an empty dictionary, so callers test that text and
 * not the dictionary.
 */
#include "document/templates/TemplateFile.h"

#include "document/DocumentConstants.h"
#include "document/templates/TemplateConstants.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveEntries.h"
#include "platform/files/BoundedFile.h"
#include "platform/info/VersionString.h"

#include <QFile>
#include <QSaveFile>

#include <variant>

namespace {

// The bytes of a template file, or why there are none.
std::variant<QByteArray, QString> fileBytes(const QString &path)
{
    std::variant<QByteArray, QString> bytes = BoundedFile::read(path, TemplateFile::MaxFileBytes);
    // The string alternative means a refusal. It goes on in the same variant type, so callers tell
    // bytes from a problem by the alternative held.
    if (const QString *refusal = std::get_if<QString>(&bytes))
        return QStringLiteral("it cannot be read: %1").arg(*refusal);
    return bytes;
}

ArchiveLimits templateLimits()
{
    ArchiveLimits limits;
    // Only the byte limit is set, to the one the file was read under; the other limits keep their
    // defaults.
    limits.maxBytes = TemplateFile::MaxFileBytes;
    return limits;
}

} // namespace

TemplateFile::Contents TemplateFile::read(const QString &path)
{
    const std::variant<QByteArray, QString> bytes = fileBytes(path);
    if (const QString *problem = std::get_if<QString>(&bytes))
        return {{}, *problem};
    ArchiveError error;
    const std::optional<QVariant> value = Archive::decode(std::get<QByteArray>(bytes), &error, templateLimits());
    if (!value)
        return {{}, QStringLiteral("it does not decode: %1").arg(error.message)};
    // Tested before toMap(), which turns a value such as a string into an empty map; checked()
    // would accept that as a template with no keys.
    if (value->typeId() != QMetaType::QVariantMap)
        return {{}, QStringLiteral("it holds no dictionary")};
    return checked(value->toMap());
}

TemplateFile::Contents TemplateFile::readListing(const QString &path)
{
    const std::variant<QByteArray, QString> bytes = fileBytes(path);
    if (const QString *problem = std::get_if<QString>(&bytes))
        return {{}, *problem};
    ArchiveError error;
    const std::optional<QVariantMap> listed = ArchiveEntries::decode(
        std::get<QByteArray>(bytes),
        {TemplateTitleKey, TemplateCustomKey, TemplateIntervalKey, TemplatePageSizeKey, PreviewImageDataKey,
         CreatorVersionKey},
        &error,
        templateLimits());
    if (!listed)
        return {{}, QStringLiteral("it does not decode: %1").arg(error.message)};
    Contents contents = checked(*listed);
    // Added only after the checks pass, so a refused file keeps an empty dictionary.
    if (contents.problem.isEmpty())
        contents.dictionary.insert(TemplateFilePathKey, path);
    return contents;
}

TemplateFile::Contents TemplateFile::readListed(const QVariantMap &entry)
{
    const QString path = entry.value(TemplateFilePathKey).toString();
    // Without a path there is nothing to load, and the entry comes back unchanged with no problem.
    if (path.isEmpty())
        return {entry, {}};
    Contents contents = read(path);
    if (!contents.problem.isEmpty())
        return contents;
    // The entry's values win: a file that stores one title but is listed under another comes back
    // with the listed one. The entry's path is not copied over, since it only served to find the
    // file.
    for (auto it = entry.constBegin(); it != entry.constEnd(); ++it)
        if (it.key() != TemplateFilePathKey)
            contents.dictionary.insert(it.key(), it.value());
    return contents;
}

TemplateFile::Contents TemplateFile::checked(const QVariantMap &dictionary)
{
    if (const QString problem = templateKeysProblem(dictionary); !problem.isEmpty())
        return {{}, problem};
    const QString version = dictionary.value(CreatorVersionKey).toString();
    // A template that states no version passes; a stated one must be at least the minimum, and the
    // minimum itself is accepted.
    if (!version.isEmpty()
        && !isGreaterThanVerString(version, MinimumSupportedTemplateVersion, VersionOrEqual::Yes))
        return {{}, QStringLiteral("it was made by version %1, older than %2").arg(version, MinimumSupportedTemplateVersion)};
    return {dictionary, {}};
}

QString TemplateFile::templateKeysProblem(const QVariantMap &dictionary)
{
    // Every key is optional, but one that is present must have exactly this type. Nothing is
    // converted, so a number stored as the title is refused.
    const auto isOf = [&dictionary](const QString &key, QMetaType::Type type) {
        return !dictionary.contains(key) || dictionary.value(key).typeId() == type;
    };
    if (!isOf(TemplateTitleKey, QMetaType::QString) || !isOf(TemplateCustomKey, QMetaType::QString)
        || !isOf(CreatorVersionKey, QMetaType::QString))
        return QStringLiteral("its title, version or custom mark is no text");
    if (!isOf(PreviewImageDataKey, QMetaType::QByteArray)
        || dictionary.value(PreviewImageDataKey).toByteArray().size() > MaxPreviewBytes)
        return QStringLiteral("its preview is no picture data of at most %1 bytes").arg(MaxPreviewBytes);
    const QVariant interval = dictionary.value(TemplateIntervalKey);
    // Either integer width passes and a missing interval is an invalid variant, which passes too;
    // a double or a string is refused.
    if (interval.isValid() && interval.typeId() != QMetaType::Int && interval.typeId() != QMetaType::LongLong)
        return QStringLiteral("its interval is no number");
    return {};
}

QString TemplateFile::write(const QString &path, const QVariantMap &dictionary)
{
    ArchiveError error;
    const std::optional<QByteArray> data = Archive::encode(dictionary, &error);
    if (!data)
        return QStringLiteral("it cannot be archived: %1").arg(error.message);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and commit() puts it in place. Leaving early after a
    // failed open or a short write therefore discards the new data and keeps the old file.
    if (!file.open(QIODevice::WriteOnly) || file.write(*data) != data->size() || !file.commit())
        return file.errorString();
    return {};
}

QVariantMap TemplateFile::layoutDictionary(const QVariantMap &templateDictionary)
{
    QVariantMap layout = templateDictionary;
    // Works by removal from a copy, so any key not named here stays in the layout's dictionary,
    // CreatorVersionKey among them. A new key of the template's own has to be added to this list.
    for (const QString &key : {TemplateTitleKey, PreviewImageDataKey, PreviewImageKey, TemplateIntervalKey, TemplatePageSizeKey,
                               TemplateCustomKey, BlankTemplateKey, TemplateCategoryTitleKey, TemplateCategoryTypeKey,
                               TemplateCategoryVirtualTypeKey, TemplateFilePathKey})
        layout.remove(key);
    return layout;
}
