#pragma once

#include <QVariant>

class ArchiveOutput;
class AttributedString;

// Writes a value in its archived form. Throws ArchiveFailure for values
// without one, and for nesting deeper than a reader would accept.
class ArchiveWriter
{
public:
    ArchiveWriter(ArchiveOutput &output, int maxDepth);

    void write(const QVariant &value, int depth = 0);

private:
    void writeTyped(const QVariant &value, int depth);
    void writeAttributedString(const AttributedString &text, int depth);
    void writeRunAttributes(const QVariantMap &attributes, int depth);
    void writeAttachment(const QVariant &value, int depth);
    void writeCalendarDate(const QVariant &value);
    void writeMap(const QVariantMap &map, int depth);

    ArchiveOutput &m_output;
    int m_maxDepth;
};
