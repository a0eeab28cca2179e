#pragma once

#include "platform/archive/Archive.h"

#include <QStringList>
#include <QVariantMap>

#include <optional>

// Of an archived dictionary, only the entries of some keys, each decoded as
// strictly as by Archive::decode(); the other entries are stepped over
// unread, so a few small entries of a large archive cost little.
class ArchiveEntries
{
public:
    // Nothing when the archive is no well-formed one of a dictionary.
    static std::optional<QVariantMap> decode(const QByteArray &data, const QStringList &keys,
                                             ArchiveError *error = nullptr, const ArchiveLimits &limits = {});
};
