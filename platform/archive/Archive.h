#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

struct ArchiveError
{
    QString message;
};

// Bounds on what a decoder accepts; outside input never gets more.
struct ArchiveLimits
{
    qsizetype maxBytes = 16 * 1024 * 1024;
    int maxDepth = 64;
    qsizetype maxElements = 1024 * 1024;

    bool operator==(const ArchiveLimits &) const = default;
};

// The one archived form of values: settings that hold objects, attributes
// ending in "Data", pasteboard payloads and template files.
//
// Supported values: null (an invalid QVariant), bool, integers (kept apart from
// reals), reals, QString, QByteArray, QColor, QFont, ParagraphStyle,
// AttributedString (with attachments of registered kinds), SortDescriptor,
// CalendarDate, PrintInfo, and
// QVariantMap / QVariantList (QStringList, QVariantHash) nesting them.
//
// The encoding is CBOR with a versioned envelope and map keys in canonical
// order, so equal values give equal bytes. Decoding is strict: anything not
// written by encode() (unknown tags, wrong field types, unknown fields, a newer
// version, too deep or too large input) is an error, never a guess.
class Archive
{
public:
    static constexpr int CurrentVersion = 1;

    // Nothing for values that have no archived form (unsupported types,
    // invalid colours, attachments of unregistered kinds, too deep nesting).
    static std::optional<QByteArray> encode(const QVariant &value, ArchiveError *error = nullptr);

    static std::optional<QVariant> decode(const QByteArray &data, ArchiveError *error = nullptr,
                                          const ArchiveLimits &limits = {});
};
