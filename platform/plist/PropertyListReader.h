#pragma once

#include "platform/plist/PropertyListError.h"

#include <QByteArray>
#include <QVariant>
#include <QXmlStreamReader>

#include <optional>

// Reads one XML property-list document into a QVariant tree (see PropertyList).
// Every malformed input ends in a failure with the line where reading stopped;
// a DTD may be present but must not declare entities, so nothing outside the
// document and no entity expansion is ever involved in reading.
class PropertyListReader
{
public:
    explicit PropertyListReader(const QByteArray &xml);

    std::optional<QVariant> read(PropertyListError *error);

private:
    std::optional<QVariant> readDocument();
    bool readPrologAndRoot();
    bool nextMarkup();
    std::optional<QVariant> readValue(int depth);
    std::optional<QVariant> readDictionary(int depth);
    std::optional<QVariant> readArray(int depth);
    std::optional<QString> readText();
    std::optional<QVariant> readInteger();
    std::optional<QVariant> readReal();
    std::optional<QVariant> readBoolean(bool value);
    std::optional<QVariant> readData();
    std::optional<QVariant> readDate();
    bool readEndOfDocument();
    bool fail(const QString &message);
    bool failFromReader();

    QXmlStreamReader m_xml;
    PropertyListError m_error;
};
