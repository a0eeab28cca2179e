#pragma once

#include "platform/archive/Archive.h"

#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class ManagedObjectContext;
class QMimeData;

inline const QString OrvaneDisplayItemPBoardType = QStringLiteral("OrvaneDisplayItemPBoardType");

// The element clipboard's content under "OrvaneDisplayItemPBoardType": the
// archive of {"copiedItems": the elements' dictionary forms (or the one form
// of a day's look, "DisplayStyle"), "copiedImages": the pictures they show,
// by name}. A null pasteboard is the general clipboard.
//
// What comes back is outside input and is checked whole before anything
// changes: every entity against the page elements (and "DisplayStyle"),
// every form through the checks templates get, at most MaxElements of them,
// the archive within Limits, every picture named by a single safe file-name
// component, decodable and within MaxPictureSize. A form without
// "entityName" is logged and left out; anything else wrong refuses it all.
class DisplayItemPasteboard
{
public:
    struct Contents
    {
        QVariantList copiedItems;
        QList<QVariantMap> copiedImages;
    };

    static constexpr int MaxElements = 2000;
    static constexpr ArchiveLimits Limits{.maxBytes = 64 * 1024 * 1024, .maxDepth = 32, .maxElements = 1024 * 1024};
    static constexpr QSize MaxPictureSize{10000, 10000};

    // Adds the content to `pasteboard`; false (logged) when it has no archived form.
    static bool write(const QVariantList &copiedItems, const QHash<QString, QVariantMap> &copiedImages,
                      QMimeData &pasteboard);
    static bool offers(const QMimeData *pasteboard);
    // Nothing, with a log line saying why, when the content is refused.
    static std::optional<Contents> read(const QMimeData *pasteboard, const ManagedObjectContext &context);

private:
    static QString itemsProblem(const QVariant &items, const ManagedObjectContext &context, QVariantList &taken);
    static QString imagesProblem(const QVariant &images, QList<QVariantMap> &taken);
};
