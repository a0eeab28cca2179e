#pragma once

#include "platform/files/FileStamp.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <list>
#include <optional>

// The decoded pictures of one document, kept by picture name while their
// total stays within one bound: a picture decoded past it makes room by
// letting go of those drawn longest ago, which are decoded again when next
// drawn. So a document costs in memory about what its pages show, however
// many or large the pictures its package holds.
class DecodedPictures
{
public:
    // A picture with the stamp of the file it was decoded from.
    struct Decoded
    {
        QImage image;
        FileStamp stamp;
    };

    explicit DecodedPictures(qint64 budget) : m_budget(budget) {}

    // The picture kept under `name`, now the last one used.
    std::optional<Decoded> find(const QString &name);
    // Keeps `decoded` under `name` in place of what was there; a picture
    // larger than the whole bound is not kept.
    void keep(const QString &name, const Decoded &decoded);
    void drop(const QString &name);
    void clear();
    // The bytes of the pictures kept.
    qint64 total() const { return m_total; }

private:
    struct Kept
    {
        Decoded decoded;
        std::list<QString>::iterator use;
    };

    qint64 m_budget;
    qint64 m_total = 0;
    QHash<QString, Kept> m_kept;
    // Least recently used first.
    std::list<QString> m_uses;
};
