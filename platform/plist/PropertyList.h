#pragma once

#include "platform/plist/PropertyListError.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

class FolderHandle;

// XML property lists as QVariant trees:
//   dict -> QVariantMap, array -> QVariantList, string -> QString,
//   integer -> qint64, real -> double, true/false -> bool,
//   data -> QByteArray, date -> QDateTime (UTC).
// Integers and reals stay apart in both directions, so a value written as a
// whole-numbered real reads back as a double.
class PropertyList
{
public:
    // Containers nested deeper than this are refused rather than recursed into.
    static constexpr int MaximumDepth = 512;

    // Reads a whole document. Never resolves a DTD or entities; a DOCTYPE line
    // is accepted and ignored.
    static std::optional<QVariant> fromXml(const QByteArray &xml, PropertyListError *error = nullptr);

    // Writes an indented document with dictionary keys in sorted order. Answers
    // an empty array (and the reason in `error`) when the value holds something
    // a property list cannot carry, such as a null or an object.
    static QByteArray toXml(const QVariant &value, PropertyListError *error = nullptr);

    static std::optional<QVariant> readFile(const QString &path, PropertyListError *error = nullptr);
    // Replaces the file atomically: a failed write leaves the old file as it was.
    static bool writeFile(const QVariant &value, const QString &path, PropertyListError *error = nullptr);
    // The same into the entry `name` of a folder held open.
    static bool writeFile(const QVariant &value, const FolderHandle &folder, const QString &name,
                          PropertyListError *error = nullptr);
};
