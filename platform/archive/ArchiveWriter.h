#pragma once

#include <QCborValue>
#include <QVariant>

class AttributedString;

// Turns a value into its archived CBOR form. Throws ArchiveFailure for values
// without one, and for nesting deeper than a reader would accept.
class ArchiveWriter
{
public:
    explicit ArchiveWriter(int maxDepth);

    QCborValue write(const QVariant &value, int depth = 0);

private:
    QCborValue writeTyped(const QVariant &value, int depth);
    QCborValue writeAttributedString(const AttributedString &text, int depth);
    QCborValue writeAttachment(const QVariant &value, int depth);
    QCborValue writeCalendarDate(const QVariant &value);
    QCborValue writeMap(const QVariantMap &map, int depth);

    int m_maxDepth;
};
