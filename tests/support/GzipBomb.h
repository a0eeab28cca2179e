#pragma once

#include <QByteArray>

#include <zlib.h>

#include <algorithm>

// A body for "Content-Encoding: gzip" that is a fraction of a percent of
// what it unpacks to: `start`, then the letter x until `unpacked` bytes.
// Packed a mebibyte at a time, never held unpacked.
inline QByteArray gzipBomb(const QByteArray &start, qint64 unpacked)
{
    z_stream stream{};
    // 31: a gzip header and trailer around the deflated data.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    const QByteArray filler(1024 * 1024, 'x');
    QByteArray packed;
    char out[64 * 1024];
    qint64 done = 0;
    bool first = true;
    while (true) {
        const QByteArray &piece = first ? start : filler;
        const qint64 take = first ? piece.size() : std::min<qint64>(piece.size(), unpacked - done);
        first = false;
        done += take;
        const bool last = done >= unpacked;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(piece.constData()));
        stream.avail_in = uInt(take);
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            packed.append(out, qsizetype(sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
        if (last)
            break;
    }
    deflateEnd(&stream);
    return packed;
}
