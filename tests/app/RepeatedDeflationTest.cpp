/*
 * Checks that deflating through RepeatedDeflation gives the same bytes as zlib alone, and that
 * zlib goes uncalled when a one-colour plane returns with the same size and level. One helper
 * takes a stream through deflateInit, streamBegun and deflate, and the tests compare its output
 * with what compress2 makes of the same bytes. The zlib function handed to deflate counts its
 * calls in a global, so the count is set to zero just before each measured step. Planes deflated
 * earlier in a test affect later steps, which makes the order of cases matter.
 */
#include "app/RepeatedDeflation.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

namespace {

int zlibCalls = 0;

int countedZlibDeflate(z_streamp stream, int flush)
{
    ++zlibCalls;
    return ::deflate(stream, flush);
}

// Deflated as Qt deflates a picture's plane: begun at `level`, handed over
// whole and finished in one call, into room for all of it (or `room` bytes).
QByteArray deflatedWhole(const QByteArray &bytes, int level, uInt room = 0)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, level), Z_OK);
    RepeatedDeflation::streamBegun(&stream, level);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = room ? room : uInt(out.size());
    int result = RepeatedDeflation::deflate(&stream, Z_FINISH, countedZlibDeflate);
    // Z_FINISH returns Z_OK when room runs out first. next_out has already moved on, so only
    // avail_out is renewed, to what is left of `out`: after 16 bytes, its size less 16.
    while (result == Z_OK) {
        stream.avail_out = uInt(out.size()) - uInt(stream.total_out);
        result = RepeatedDeflation::deflate(&stream, Z_FINISH, countedZlibDeflate);
    }
    EXPECT_EQ(result, Z_STREAM_END);
    EXPECT_EQ(stream.avail_in, 0u);
    // next_in now stands past the input, so stepping back by its size finds the start. The
    // checksum must be right even when zlib was never called.
    EXPECT_EQ(stream.adler, adler32(adler32(0, nullptr, 0), stream.next_in - bytes.size(), uInt(bytes.size())));
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray zlibMade(const QByteArray &bytes, int level)
{
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(qsizetype(size), '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                        reinterpret_cast<const Bytef *>(bytes.constData()), uLong(bytes.size()), level),
              Z_OK);
    out.truncate(qsizetype(size));
    return out;
}

QByteArray plane(const QByteArray &pixel, int pixels)
{
    return pixel.repeated(pixels);
}

} // namespace

TEST(RepeatedDeflation, APlaneOfOneColourIsDeflatedOnceForEachSizeAndLevelAndComesBackAsZlibMakesIt)
{
    const QByteArray shadow = plane(QByteArray::fromHex("102030"), 356 * 467);
    // Deflated once before the cases, so that the first of them is already a repeat.
    ASSERT_EQ(deflatedWhole(shadow, 4), zlibMade(shadow, 4));
    struct Case
    {
        const char *what;
        QByteArray bytes;
        int level;
        bool deflatedAgain;
    };
    // Order matters: the last case expects no zlib call because the one before it deflated the
    // same grey plane.
    const QList<Case> cases{
        {"the same plane", shadow, 4, false},
        {"another colour", plane(QByteArray::fromHex("102031"), 356 * 467), 4, true},
        {"another size", plane(QByteArray::fromHex("102030"), 356 * 460), 4, true},
        {"another level", shadow, 6, true},
        {"a grey plane", QByteArray(300000, '\x7f'), 4, true},
        {"the grey plane again", QByteArray(300000, '\x7f'), 4, false},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        zlibCalls = 0;
        EXPECT_EQ(deflatedWhole(each.bytes, each.level), zlibMade(each.bytes, each.level));
        EXPECT_EQ(zlibCalls > 0, each.deflatedAgain);
    }
}

TEST(RepeatedDeflation, WhatIsNotOnePatternOrNotHandedOverWholeGoesToZlibAsItCame)
{
    // Bytes step by 138 modulo 251 (0, 138, 25, 163), so they repeat only after 251 bytes.
    QByteArray varied(200000, '\0');
    for (qsizetype index = 0; index < varied.size(); ++index)
        varied[index] = char((index * 7919) % 251);
    const QByteArray shadow = plane(QByteArray::fromHex("000000"), 400 * 300);
    deflatedWhole(shadow, 4);
    for (int run = 0; run < 2; ++run) {
        zlibCalls = 0;
        EXPECT_EQ(deflatedWhole(varied, 4), zlibMade(varied, 4));
        EXPECT_GT(zlibCalls, 0) << "a varied buffer, each time";
    }

    zlibCalls = 0;
    EXPECT_EQ(deflatedWhole(shadow, 4, 16), zlibMade(shadow, 4)) << "too little room for the kept stream";
    EXPECT_GT(zlibCalls, 0);

    // Fed in two parts, as a page's drawing is.
    z_stream stream{};
    ASSERT_EQ(deflateInit(&stream, 4), Z_OK);
    RepeatedDeflation::streamBegun(&stream, 4);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(shadow.size()))), '\0');
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(shadow.constData()));
    stream.avail_in = uInt(shadow.size() / 2);
    zlibCalls = 0;
    ASSERT_EQ(RepeatedDeflation::deflate(&stream, Z_NO_FLUSH, countedZlibDeflate), Z_OK);
    // next_in is left alone: the first call moved it past the first 180,000 bytes, and the other
    // 180,000 follow there.
    stream.avail_in = uInt(shadow.size() - shadow.size() / 2);
    ASSERT_EQ(RepeatedDeflation::deflate(&stream, Z_FINISH, countedZlibDeflate), Z_STREAM_END);
    EXPECT_EQ(zlibCalls, 2);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    EXPECT_EQ(out, zlibMade(shadow, 4));
}
