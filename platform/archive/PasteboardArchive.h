#pragma once

#include "platform/archive/Archive.h"

#include <QString>
#include <QVariant>

#include <optional>

class QMimeData;

// Archived values on the clipboard, each kind of content under a type of its
// own (a custom format such as "OrvaneEventItemPBoardType") that only this
// program reads. A null pasteboard is the general clipboard. What comes back
// from it is outside input: it is decoded strictly, within limits.
class PasteboardArchive
{
public:
    // The archive of `value` under `type`, added to `pasteboard`, or made the
    // general clipboard's only content. False, and nothing written, for a
    // value without an archived form.
    static bool write(const QVariant &value, const QString &type, QMimeData *pasteboard, ArchiveError *error = nullptr);
    static bool offers(const QString &type, const QMimeData *pasteboard);
    // Nothing when the pasteboard has no data of that type or the data does
    // not decode within `limits`; `error` says which.
    static std::optional<QVariant> read(const QString &type, const QMimeData *pasteboard, ArchiveError *error,
                                        const ArchiveLimits &limits = {});
};
