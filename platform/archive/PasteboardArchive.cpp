/*
 * Moves archived values to and from QMimeData, falling back to the general clipboard when no
 * pasteboard is given. Encoding is finished before a clipboard is touched, so a value that cannot
 * be encoded leaves the contents as they were.
 */
#include "platform/archive/PasteboardArchive.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

const QMimeData *readable(const QMimeData *pasteboard)
{
    // The result may still be null when the clipboard has no data to give, so both callers test
    // it.
    return pasteboard ? pasteboard : QGuiApplication::clipboard()->mimeData();
}

} // namespace

bool PasteboardArchive::write(const QVariant &value, const QString &type, QMimeData *pasteboard, ArchiveError *error)
{
    const std::optional<QByteArray> data = Archive::encode(value, error);
    if (!data)
        return false;
    if (pasteboard) {
        pasteboard->setData(type, *data);
        return true;
    }
    auto *general = new QMimeData;
    general->setData(type, *data);
    // The clipboard takes ownership of the object and drops its former content, other types
    // included.
    QGuiApplication::clipboard()->setMimeData(general);
    return true;
}

bool PasteboardArchive::offers(const QString &type, const QMimeData *pasteboard)
{
    const QMimeData *source = readable(pasteboard);
    return source && source->hasFormat(type);
}

std::optional<QVariant> PasteboardArchive::read(const QString &type, const QMimeData *pasteboard, ArchiveError *error,
                                                const ArchiveLimits &limits)
{
    const QMimeData *source = readable(pasteboard);
    if (!source || !source->hasFormat(type)) {
        if (error)
            error->message = QStringLiteral("the clipboard holds no %1").arg(type);
        return std::nullopt;
    }
    return Archive::decode(source->data(type), error, limits);
}
