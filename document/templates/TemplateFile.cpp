#include "document/templates/TemplateFile.h"

#include "document/DocumentConstants.h"
#include "document/templates/TemplateConstants.h"
#include "platform/archive/Archive.h"
#include "platform/info/VersionString.h"

#include <QFile>
#include <QSaveFile>

TemplateFile::Contents TemplateFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("it cannot be opened: %1").arg(file.errorString())};
    if (file.size() > MaxFileBytes)
        return {{}, QStringLiteral("it is larger than %1 bytes").arg(MaxFileBytes)};
    ArchiveError error;
    ArchiveLimits limits;
    limits.maxBytes = MaxFileBytes;
    const std::optional<QVariant> value = Archive::decode(file.read(MaxFileBytes + 1), &error, limits);
    if (!value)
        return {{}, QStringLiteral("it does not decode: %1").arg(error.message)};
    if (value->typeId() != QMetaType::QVariantMap)
        return {{}, QStringLiteral("it holds no dictionary")};
    const QVariantMap dictionary = value->toMap();
    if (const QString problem = templateKeysProblem(dictionary); !problem.isEmpty())
        return {{}, problem};
    const QString version = dictionary.value(CreatorVersionKey).toString();
    if (!version.isEmpty()
        && !isGreaterThanVerString(version, MinimumSupportedTemplateVersion, VersionOrEqual::Yes))
        return {{}, QStringLiteral("it was made by version %1, older than %2").arg(version, MinimumSupportedTemplateVersion)};
    return {dictionary, {}};
}

QString TemplateFile::templateKeysProblem(const QVariantMap &dictionary)
{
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
    if (!file.open(QIODevice::WriteOnly) || file.write(*data) != data->size() || !file.commit())
        return file.errorString();
    return {};
}

QVariantMap TemplateFile::layoutDictionary(const QVariantMap &templateDictionary)
{
    QVariantMap layout = templateDictionary;
    for (const QString &key : {TemplateTitleKey, PreviewImageDataKey, PreviewImageKey, TemplateIntervalKey,
                               TemplateCustomKey, BlankTemplateKey, TemplateCategoryTitleKey, TemplateCategoryTypeKey,
                               TemplateCategoryVirtualTypeKey})
        layout.remove(key);
    return layout;
}
