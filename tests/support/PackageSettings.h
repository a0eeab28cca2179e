#pragma once

#include "document/DocumentSettings.h"
#include "platform/files/FolderHandle.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <variant>

// The settings a package at `path` holds, read as the program reads them:
// through its folder held open. Nothing when the folder or its settings
// cannot be read.
inline std::optional<QVariantMap> packageSettings(const QString &path)
{
    const FolderHandle::Opened package = FolderHandle::open(path);
    if (!std::holds_alternative<std::shared_ptr<const FolderHandle>>(package))
        return std::nullopt;
    return DocumentSettings::readFile(*std::get<std::shared_ptr<const FolderHandle>>(package), nullptr);
}
