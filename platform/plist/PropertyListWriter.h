#pragma once

#include "platform/plist/PropertyListError.h"

#include <QByteArray>
#include <QVariant>
#include <QXmlStreamWriter>

#include <optional>

// Writes a QVariant tree as an indented XML property list (see PropertyList).
// Refuses, rather than writes a document that would read back differently:
// values of other types, nulls, invalid dates, text with characters XML 1.0
// cannot carry and containers nested beyond the reader's bound.
class PropertyListWriter
{
public:
    PropertyListWriter();

    std::optional<QByteArray> write(const QVariant &value, PropertyListError *error);

private:
    bool writeValue(const QVariant &value, int depth);
    bool writeDictionary(const QVariantMap &dictionary, int depth);
    bool writeArray(const QVariantList &array, int depth);
    bool writeTextElement(const QString &element, const QString &text);
    bool fail(const QString &message);

    QByteArray m_output;
    QXmlStreamWriter m_xml;
    PropertyListError m_error;
};
