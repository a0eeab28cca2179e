#pragma once

#include "widgets/toolbar/ToolbarItemDescription.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// A toolbar description file, checked: its identifier, its three identifier
// lists as written (standard items still under their pseudo-identifiers), the
// flags it sets and its items. `dictionary` is the file as read.
struct ToolbarDescription
{
    QVariantMap dictionary;
    QString identifier;
    QStringList allowedItemIdentifiers;
    QStringList defaultItemIdentifiers;
    QStringList selectableItemIdentifiers;
    std::optional<bool> allowsUserCustomization;
    std::optional<bool> showsBaselineSeparator;
    std::optional<bool> autosavesConfiguration;
    QHash<QString, ToolbarItemDescription> items;

    // The file at `path`; nothing (and the reason logged) when it cannot be
    // read, is no dictionary or names no toolbar identifier. Every other fault
    // (an unknown key, a value of the wrong kind, a half-given size) is logged
    // and leaves out just that setting.
    static std::optional<ToolbarDescription> fromFile(const QString &path);
    static std::optional<ToolbarDescription> fromDictionary(const QVariantMap &dictionary, const QString &source);

    // Where the compiled-in description `name` of `type` lives.
    static QString resourcePath(const QString &name, const QString &type);
};
