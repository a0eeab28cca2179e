#include "model/CalendarImageTransfer.h"

#include "model/Calendar.h"
#include "model/CalendarDocumentServices.h"
#include "model/ImagePasteboard.h"

namespace {

const QString ImageNameKey = QStringLiteral("name");
const QString ImageDocumentGuidKey = QStringLiteral("documentGuid");
// A copy or paste seldom carries more pictures than this.
constexpr int ExpectedPictures = 10;

} // namespace

CalendarImageTransfer::CalendarImageTransfer(Calendar &calendar) : m_calendar(calendar) {}

QString CalendarImageTransfer::documentGuid() const
{
    const CalendarDocumentServices *document = m_calendar.document();
    return document ? document->guidString() : QString();
}

void CalendarImageTransfer::prepareForCopies()
{
    m_copyTable.emplace();
    m_copyTable->reserve(ExpectedPictures);
}

void CalendarImageTransfer::addForCopy(const QString &name, const QImage &image)
{
    if (!m_copyTable || m_copyTable->contains(name) || image.isNull())
        return;
    const CalendarDocumentServices *document = m_calendar.document();
    QVariantMap description = pasteboardDictionaryForFile(document ? document->imageFileData(name) : QByteArray());
    if (description.isEmpty())
        description = pasteboardDictionary(image);
    description.insert(ImageNameKey, name);
    description.insert(ImageDocumentGuidKey, documentGuid());
    m_copyTable->insert(name, description);
}

QHash<QString, QVariantMap> CalendarImageTransfer::copied() const
{
    return m_copyTable.value_or(QHash<QString, QVariantMap>());
}

void CalendarImageTransfer::completedCopies()
{
    m_copyTable.reset();
}

void CalendarImageTransfer::prepareForPaste()
{
    m_pasteTable.emplace();
    m_pasteTable->reserve(ExpectedPictures);
}

void CalendarImageTransfer::paste(const QList<QVariantMap> &descriptions)
{
    if (!m_pasteTable)
        return;
    const QString ownGuid = documentGuid();
    for (const QVariantMap &description : descriptions) {
        const QString name = description.value(ImageNameKey).toString();
        if (name.isEmpty())
            continue;
        const QString guid = description.value(ImageDocumentGuidKey).toString();
        if (!ownGuid.isEmpty() && guid == ownGuid) {
            m_pasteTable->insert(name, name);
            continue;
        }
        const std::optional<PictureFileData> file = pictureFileWithPasteboardDictionary(description);
        CalendarDocumentServices *document = m_calendar.document();
        if (!file || !document)
            continue;
        const QString newName = document->addPastedImageFile(file->data, file->format, name);
        if (!newName.isEmpty())
            m_pasteTable->insert(name, newName);
    }
}

QString CalendarImageTransfer::nameAfterPaste(const QString &oldName) const
{
    return m_pasteTable ? m_pasteTable->value(oldName) : QString();
}

void CalendarImageTransfer::completedPaste()
{
    m_pasteTable.reset();
}
