#pragma once

#include "platform/archive/Archive.h"

#include <QCborValue>
#include <QVariant>

// Turns an archived CBOR form back into a value, strictly: throws
// ArchiveFailure for anything ArchiveWriter would not have written and for
// input beyond the limits.
class ArchiveReader
{
public:
    explicit ArchiveReader(const ArchiveLimits &limits);

    QVariant read(const QCborValue &value, int depth = 0);

private:
    void enter(int depth);
    QVariant readTagged(const QCborValue &value, int depth);
    QVariant readAttributedString(const QCborValue &content, int depth);
    QVariant readAttachment(const QCborValue &content, int depth);
    QVariant readParagraphStyle(const QCborValue &content);
    QVariant readSortDescriptor(const QCborValue &content);
    QVariant readCalendarDate(const QCborValue &content);
    QVariantMap readMap(const QCborValue &value, int depth);

    ArchiveLimits m_limits;
    qsizetype m_elements = 0;
};
