/*
 * Declares a reader made for one source, with read as its entry point. The private helpers turn
 * single keys into typed values and log what they refuse, so read itself can go on after a fault.
 */
#pragma once

#include "widgets/toolbar/ToolbarDescription.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Checks a description dictionary key by key and builds the description from
// what is sound, logging each fault with the file it came from.
class ToolbarDescriptionReader
{
public:
    // The source is a label for log messages; the reader opens nothing by it.
    explicit ToolbarDescriptionReader(QString source);

    std::optional<ToolbarDescription> read(const QVariantMap &dictionary);

private:
    QStringList identifierList(const QVariantMap &dictionary, const QString &key);
    // An empty optional stands for an absent key as well as a refused value; the difference shows
    // just in the log. The same holds for integer, length and text.
    std::optional<bool> flag(const QVariantMap &map, const QString &key, const QString &where);
    std::optional<int> integer(const QVariantMap &map, const QString &key, const QString &where);
    std::optional<qreal> length(const QVariantMap &map, const QString &key, const QString &where);
    std::optional<QString> text(const QVariantMap &map, const QString &key, const QString &where);
    std::optional<QSizeF> size(const QVariantMap &map, const QString &widthKey, const QString &heightKey,
                               const QString &where);
    ToolbarItemDescription item(const QVariantMap &map, const QString &identifier);
    void reportUnknownKeys(const QVariantMap &map, const QStringList &known, const QString &where);
    void checkListsAgainstItems(const ToolbarDescription &description);
    void warn(const QString &where, const QString &message);

    const QString m_source;
};
