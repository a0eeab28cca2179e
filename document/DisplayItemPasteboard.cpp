#include "document/DisplayItemPasteboard.h"

#include "document/DocumentConstants.h"
#include "document/DocumentLogging.h"
#include "document/LayoutDictionaryCheck.h"
#include "model/DisplayStyle.h"
#include "model/ImagePasteboard.h"
#include "model/ModelConstants.h"
#include "platform/archive/PasteboardArchive.h"
#include "platform/files/SafeFileName.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>

namespace {

const QString CopiedItemsKey = QStringLiteral("copiedItems");
const QString CopiedImagesKey = QStringLiteral("copiedImages");
const QString PictureNameKey = QStringLiteral("name");

// Read by its header first, so that a picture claiming a huge size is
// refused before any memory goes to it.
bool isReadablePicture(const PictureFileData &picture)
{
    QBuffer buffer;
    buffer.setData(picture.data);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer, picture.format);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > DisplayItemPasteboard::MaxPictureSize.width()
        || size.height() > DisplayItemPasteboard::MaxPictureSize.height())
        return false;
    return !reader.read().isNull();
}

} // namespace

bool DisplayItemPasteboard::write(const QVariantList &copiedItems, const QHash<QString, QVariantMap> &copiedImages,
                                  QMimeData &pasteboard)
{
    QVariantMap root{{CopiedItemsKey, copiedItems}};
    if (!copiedImages.isEmpty()) {
        QVariantMap images;
        for (auto it = copiedImages.cbegin(); it != copiedImages.cend(); ++it)
            images.insert(it.key(), it.value());
        root.insert(CopiedImagesKey, images);
    }
    ArchiveError error;
    if (PasteboardArchive::write(root, OrvaneDisplayItemPBoardType, &pasteboard, &error))
        return true;
    qCWarning(documentLog, "CalendarView::copy: the elements could not be archived: %s", qPrintable(error.message));
    return false;
}

bool DisplayItemPasteboard::offers(const QMimeData *pasteboard)
{
    return PasteboardArchive::offers(OrvaneDisplayItemPBoardType, pasteboard);
}

std::optional<DisplayItemPasteboard::Contents> DisplayItemPasteboard::read(const QMimeData *pasteboard,
                                                                           const ManagedObjectContext &context)
{
    ArchiveError error;
    const std::optional<QVariant> root = PasteboardArchive::read(OrvaneDisplayItemPBoardType, pasteboard, &error, Limits);
    Contents contents;
    QString problem;
    if (!root)
        problem = error.message;
    else if (root->typeId() != QMetaType::QVariantMap)
        problem = QStringLiteral("it holds no dictionary");
    else {
        const QVariantMap map = root->toMap();
        for (auto it = map.cbegin(); it != map.cend() && problem.isEmpty(); ++it) {
            if (it.key() != CopiedItemsKey && it.key() != CopiedImagesKey)
                problem = QStringLiteral("it has an unknown key \"%1\"").arg(it.key());
        }
        if (problem.isEmpty())
            problem = itemsProblem(map.value(CopiedItemsKey), context, contents.copiedItems);
        if (problem.isEmpty() && map.contains(CopiedImagesKey))
            problem = imagesProblem(map.value(CopiedImagesKey), contents.copiedImages);
    }
    if (!problem.isEmpty()) {
        qCWarning(documentLog, "CalendarView::paste: refused the clipboard's elements: %s", qPrintable(problem));
        return std::nullopt;
    }
    return contents;
}

QString DisplayItemPasteboard::itemsProblem(const QVariant &items, const ManagedObjectContext &context,
                                            QVariantList &taken)
{
    if (items.typeId() != QMetaType::QVariantList)
        return QStringLiteral("its elements are no list");
    const QVariantList list = items.toList();
    if (list.size() > MaxElements)
        return QStringLiteral("it has more than %1 elements").arg(MaxElements);
    for (const QVariant &item : list) {
        if (item.typeId() != QMetaType::QVariantMap)
            return QStringLiteral("an element is no dictionary");
        const QVariantMap form = item.toMap();
        if (!form.contains(EntityNameKey)) {
            qCWarning(documentLog, "CalendarView::paste: ERROR : entityName undefined for the following dict:\n%s",
                      qPrintable(QDebug::toString(form)));
            continue;
        }
        const QString problem = form.value(EntityNameKey) == QVariant(DisplayStyleEntity)
            ? DisplayStyle::dictionaryProblem(form)
            : LayoutDictionaryCheck::elementProblem(form, context);
        if (!problem.isEmpty())
            return problem;
        taken.append(form);
    }
    return {};
}

QString DisplayItemPasteboard::imagesProblem(const QVariant &images, QList<QVariantMap> &taken)
{
    if (images.typeId() != QMetaType::QVariantMap)
        return QStringLiteral("its pictures are no dictionary");
    const QVariantMap map = images.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QVariantMap)
            return QStringLiteral("a picture is no dictionary");
        const QVariantMap picture = it.value().toMap();
        const QString name = it.key();
        if (name.isEmpty() || safeFileNameComponent(name, QString()) != name || picture.value(PictureNameKey) != QVariant(name))
            return QStringLiteral("a picture has an unsafe name \"%1\"").arg(name);
        const std::optional<PictureFileData> file = pictureFileWithPasteboardDictionary(picture);
        if (!file || !isReadablePicture(*file))
            return QStringLiteral("the picture \"%1\" does not read").arg(name);
        taken.append(picture);
    }
    return {};
}
