/*
 * Sends streams through WholeStreamDeflation with two deflaters that count their calls, then
 * checks that the output inflates back to the input and which deflater was used. Most streams go
 * through one helper, which keeps the order deflateInit, streamBegun, deflate to the end,
 * streamEnding, deflateEnd. Output is judged by inflating it, since libdeflate's bytes need not
 * equal zlib's. The counts are globals and are reset before each measured step.
 */
#include "app/WholeStreamDeflation.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

namespace {

int zlibCalls = 0;
int wholeCalls = 0;

int countedZlibDeflate(z_streamp stream, int flush)
{
    ++zlibCalls;
    return ::deflate(stream, flush);
}

std::size_t countedWholeDeflate(int level, const QByteArray &input, Bytef *output, std::size_t room)
{
    ++wholeCalls;
    return WholeStreamDeflation::deflateWithLibdeflate(level, input, output, room);
}

// Leaves `output` untouched and returns 0, the sign that no whole stream was made. The call still
// counts, so a test can see that it was asked.
std::size_t refusedWholeDeflate(int, const QByteArray &, Bytef *, std::size_t)
{
    ++wholeCalls;
    return 0;
}

constexpr WholeStreamDeflation::Deflaters Counted{countedZlibDeflate, countedWholeDeflate};

void resetCounts()
{
    zlibCalls = 0;
    wholeCalls = 0;
}

uLong adlerOf(const QByteArray &bytes)
{
    // The inner call gives Adler-32's starting value, 1, which is also the result for empty input.
    return adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size()));
}

// What `deflated` inflates to; a stream not yet finished (`ended` false)
// as far as it goes.
QByteArray inflated(const QByteArray &deflated, bool ended = true)
{
    z_stream stream{};
    EXPECT_EQ(inflateInit(&stream), Z_OK);
    QByteArray out;
    QByteArray piece(64 * 1024, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(deflated.constData()));
    stream.avail_in = uInt(deflated.size());
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(piece.data());
        stream.avail_out = uInt(piece.size());
        result = inflate(&stream, Z_SYNC_FLUSH);
        out.append(piece.constData(), piece.size() - qsizetype(stream.avail_out));
        // An unfinished stream never reaches Z_STREAM_END. With its input used up and nothing left
        // to write, another call would return Z_BUF_ERROR, so the loop stops while the result is
        // still Z_OK.
        if (!ended && stream.avail_in == 0)
            break;
    }
    EXPECT_EQ(result, ended ? Z_STREAM_END : Z_OK);
    EXPECT_EQ(stream.avail_in, 0u) << "nothing after the stream's end";
    inflateEnd(&stream);
    return out;
}

// A stream begun at `level` as the program begins one, fed `bytes` in
// pieces of `feed` bytes (all at once for 0) and finished, each call given
// `room` bytes to write into (all it could need for 0); checked against
// what zlib asks of a stream along the way, and ended.
QByteArray deflatedThrough(const QByteArray &bytes, int level, const WholeStreamDeflation::Deflaters &deflaters,
                           qsizetype feed = 0, uInt room = 0)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, level), Z_OK);
    WholeStreamDeflation::streamBegun(&stream, level);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), '\0');
    auto *input = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    const qsizetype piece = feed ? feed : std::max<qsizetype>(bytes.size(), 1);
    const auto makeRoom = [&] {
        // Placed by total_out, so each call writes straight after the bytes already handed out.
        stream.next_out = reinterpret_cast<Bytef *>(out.data()) + stream.total_out;
        stream.avail_out = room ? room : uInt(out.size()) - uInt(stream.total_out);
    };
    qsizetype at = 0;
    // The last piece is held back for Z_FINISH: 300,000 bytes in pieces of 10,240 make 29 turns
    // here and leave 3,040. A size that divides evenly leaves one full piece.
    for (; bytes.size() - at > piece; at += piece) {
        stream.next_in = input + at;
        stream.avail_in = uInt(piece);
        makeRoom();
        EXPECT_EQ(WholeStreamDeflation::deflate(&stream, Z_NO_FLUSH, deflaters), Z_OK);
        // The input must be taken whole even when there is a single byte of room, where zlib
        // itself may stop with some unread.
        EXPECT_EQ(stream.avail_in, 0u);
    }
    stream.next_in = input + at;
    stream.avail_in = uInt(bytes.size() - at);
    int result = Z_OK;
    // The limit ends the test if the stream never finishes. With one byte of room each call yields
    // at most one byte, so it also bounds the output there to 100,000 bytes.
    for (int calls = 0; result == Z_OK && calls < 100000; ++calls) {
        makeRoom();
        result = WholeStreamDeflation::deflate(&stream, Z_FINISH, deflaters);
    }
    EXPECT_EQ(result, Z_STREAM_END);
    EXPECT_EQ(stream.avail_in, 0u);
    EXPECT_EQ(stream.total_in, uLong(bytes.size()));
    EXPECT_EQ(stream.adler, adlerOf(bytes));
    out.truncate(qsizetype(stream.total_out));
    // `out` was just cut to total_out, so for `room` 0 this sets avail_out to 0, and the repeated
    // call must still report the end.
    makeRoom();
    EXPECT_EQ(WholeStreamDeflation::deflate(&stream, Z_FINISH, deflaters), Z_STREAM_END) << "finished, as zlib says";
    // Comes before deflateEnd, while the stream's state still exists. deflateEnd would return
    // Z_DATA_ERROR if zlib had been left in the middle of a stream.
    WholeStreamDeflation::streamEnding(&stream);
    EXPECT_EQ(deflateEnd(&stream), Z_OK);
    return out;
}

// Picks among 14 characters, shifting the choice by one every 13 bytes: indexes 0, 1 and 2 give
// '0', '9' and '4', and index 13 gives '6' instead of '5'. The text repeats after 182 bytes, so it
// compresses well without being a plane of one pixel.
QByteArray varied(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype index = 0; index < size; ++index)
        bytes[index] = char("0123456789 .-\n"[(index * 7919 + index / 13) % 14]);
    return bytes;
}

QByteArray plane(const QByteArray &pixel, int pixels)
{
    return pixel.repeated(pixels);
}

} // namespace

TEST(WholeStreamDeflation, AStreamFedInPiecesIsDeflatedOnceWholeAndHandedOutAsRoomIsMade)
{
    const QByteArray drawing = varied(300000);
    struct Case
    {
        const char *what;
        qsizetype feed;
        uInt room;
    };
    const QList<Case> cases{
        {"handed over whole", 0, 0},
        {"in 10 KB pieces, as a PDF page's drawing is", 10 * 1024, 0},
        {"into 10 KB of room at a time", 10 * 1024, 10 * 1024},
        {"a byte of room at a time", 64 * 1024, 1},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        resetCounts();
        const QByteArray deflated = deflatedThrough(drawing, 4, Counted, each.feed, each.room);
        EXPECT_EQ(inflated(deflated), drawing);
        // The same drawing at the same level comes in every case, yet each expects a deflation of
        // its own: varied bytes are not kept for the next stream.
        EXPECT_EQ(wholeCalls, 1);
        EXPECT_EQ(zlibCalls, 0);
        EXPECT_LT(deflated.size(), drawing.size() / 2);
    }
    resetCounts();
    EXPECT_EQ(inflated(deflatedThrough(QByteArray(), 4, Counted)), QByteArray()) << "an empty stream";

    // Reset after its end, a stream deflates anew.
    z_stream stream{};
    ASSERT_EQ(deflateInit(&stream, 4), Z_OK);
    WholeStreamDeflation::streamBegun(&stream, 4);
    for (const QByteArray &bytes : {drawing, varied(1000)}) {
        QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), '\0');
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
        stream.avail_in = uInt(bytes.size());
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        ASSERT_EQ(WholeStreamDeflation::deflate(&stream, Z_FINISH, Counted), Z_STREAM_END);
        out.truncate(qsizetype(stream.total_out));
        EXPECT_EQ(inflated(out), bytes);
        // Told before deflateReset, which sets total_out back to 0, so the next round's output is
        // measured from the start of its own buffer.
        WholeStreamDeflation::streamResetting(&stream);
        ASSERT_EQ(deflateReset(&stream), Z_OK);
    }
    WholeStreamDeflation::streamEnding(&stream);
    deflateEnd(&stream);
}

TEST(WholeStreamDeflation, APlaneOfOneColourIsDeflatedOnceForEachSizeAndLevel)
{
    const QByteArray shadow = plane(QByteArray::fromHex("102030"), 356 * 467);
    // Deflated before the cases, so the first of them is a repeat. It is handed over whole, while
    // the cases are fed in pieces, so a repeat must be recognised however it arrives.
    EXPECT_EQ(inflated(deflatedThrough(shadow, 4, Counted)), shadow);
    struct Case
    {
        const char *what;
        QByteArray bytes;
        int level;
        bool deflatedAgain;
    };
    const QList<Case> cases{
        {"the same plane", shadow, 4, false},
        {"another colour", plane(QByteArray::fromHex("102031"), 356 * 467), 4, true},
        {"another size", plane(QByteArray::fromHex("102030"), 356 * 460), 4, true},
        {"another level", shadow, 6, true},
        {"a grey plane", QByteArray(300000, '\x7f'), 4, true},
        {"the grey plane again", QByteArray(300000, '\x7f'), 4, false},
        {"a short plane, deflated each time", QByteArray(1000, '\x7f'), 4, true},
        {"the short plane again", QByteArray(1000, '\x7f'), 4, true},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        resetCounts();
        // Pieces of 10,240 bytes are no multiple of the 3-byte pixel, so they break in the middle
        // of a pixel.
        EXPECT_EQ(inflated(deflatedThrough(each.bytes, each.level, Counted, 10 * 1024)), each.bytes);
        EXPECT_EQ(wholeCalls > 0, each.deflatedAgain);
        EXPECT_EQ(zlibCalls, 0);
    }
}

TEST(WholeStreamDeflation, StreamsNotBegunHereOrFlushedBeforeTheirEndGoToZlibWithAllTheyWereFed)
{
    const QByteArray drawing = varied(200000);

    // Begun elsewhere (a PNG writer's): zlib's from the start.
    z_stream other{};
    ASSERT_EQ(deflateInit(&other, 6), Z_OK);
    QByteArray out(qsizetype(deflateBound(&other, uLong(drawing.size()))), '\0');
    other.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(drawing.constData()));
    other.avail_in = uInt(drawing.size());
    other.next_out = reinterpret_cast<Bytef *>(out.data());
    other.avail_out = uInt(out.size());
    resetCounts();
    EXPECT_EQ(WholeStreamDeflation::deflate(&other, Z_FINISH, Counted), Z_STREAM_END);
    EXPECT_EQ(zlibCalls, 1);
    EXPECT_EQ(wholeCalls, 0);
    out.truncate(qsizetype(other.total_out));
    EXPECT_EQ(inflated(out), drawing);
    deflateEnd(&other);

    // Flushed halfway: what was fed comes out before the flush returns, and
    // the rest, fed after, follows.
    z_stream stream{};
    ASSERT_EQ(deflateInit(&stream, 4), Z_OK);
    WholeStreamDeflation::streamBegun(&stream, 4);
    // The spare bytes are for the flush, whose marker deflateBound does not count.
    out = QByteArray(qsizetype(deflateBound(&stream, uLong(drawing.size()))) + 64, '\0');
    const qsizetype half = drawing.size() / 2;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(drawing.constData()));
    // Of the first 100,000 bytes, 50,000 are fed without a flush and 50,000 with it, so the flush
    // must also bring out what was fed earlier.
    stream.avail_in = uInt(half / 2);
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    resetCounts();
    ASSERT_EQ(WholeStreamDeflation::deflate(&stream, Z_NO_FLUSH, Counted), Z_OK);
    stream.avail_in = uInt(half - half / 2);
    // As zlib's callers flush: again while the room given was all used.
    do {
        // next_out moves on by itself. A call that leaves some of the 1000 bytes unused has
        // nothing more to flush, which ends the loop.
        stream.avail_out = 1000;
        ASSERT_EQ(WholeStreamDeflation::deflate(&stream, Z_SYNC_FLUSH, Counted), Z_OK);
    } while (stream.avail_out == 0);
    // A sync flush ends on a byte boundary, so the first half can be inflated before the stream
    // has an end.
    EXPECT_EQ(inflated(out.first(qsizetype(stream.total_out)), false), drawing.first(half));
    stream.avail_in = uInt(drawing.size() - half);
    stream.avail_out = uInt(out.size()) - uInt(stream.total_out);
    EXPECT_EQ(WholeStreamDeflation::deflate(&stream, Z_FINISH, Counted), Z_STREAM_END);
    // zlib has already written the first half, so the rest must continue in its stream and the
    // whole deflater is never asked.
    EXPECT_EQ(wholeCalls, 0);
    EXPECT_GT(zlibCalls, 0);
    EXPECT_EQ(stream.total_in, uLong(drawing.size()));
    out.truncate(qsizetype(stream.total_out));
    WholeStreamDeflation::streamEnding(&stream);
    EXPECT_EQ(deflateEnd(&stream), Z_OK);
    EXPECT_EQ(inflated(out), drawing);

    // A whole deflation that cannot be made leaves the stream to zlib.
    resetCounts();
    const WholeStreamDeflation::Deflaters refusing{countedZlibDeflate, refusedWholeDeflate};
    EXPECT_EQ(inflated(deflatedThrough(drawing, 4, refusing, 10 * 1024, 3000)), drawing);
    // Asked once only, though the helper calls with Z_FINISh at least twice; zlib then receives
    // everything fed so far.
    EXPECT_EQ(wholeCalls, 1);
    EXPECT_GT(zlibCalls, 0);
}
