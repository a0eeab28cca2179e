#pragma once

#include "platform/files/FileStamp.h"

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include <list>
#include <optional>

// The decoded pictures of one document, kept by picture name while their
// total stays within one bound: a picture decoded past it makes room by
// letting go of those drawn longest ago, which are decoded again when next
// drawn. A picture is decoded at the size it is drawn at, and each keeps
// one decoding, the largest asked for lately, which serves every drawing
// that needs no more. So a document costs in memory about what its pages
// show, however many or large the pictures its package holds.
class DecodedPictures
{
public:
    // A picture decoded from the file of `stamp`.
    struct Decoded
    {
        QImage image;
        FileStamp stamp;
        // Every pixel the picture has: it serves a drawing of any size.
        bool whole = false;

        // Whether it has `wanted` pixels each way (all it has, when whole;
        // an empty size wants them all).
        bool covers(const QSize &wanted) const;
    };

    explicit DecodedPictures(qint64 budget) : m_budget(budget) {}

    // The picture kept under `name`, decoded from the file of `stamp` and
    // with `wanted` pixels each way, now the last one used; null when none.
    QImage find(const QString &name, const FileStamp &stamp, const QSize &wanted);
    // Keeps `decoded` under `name` in place of what was there, unless that
    // is a larger decoding of the same file; a picture larger than the whole
    // bound is not kept.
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
