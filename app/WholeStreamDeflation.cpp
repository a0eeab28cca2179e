#include "app/WholeStreamDeflation.h"

#include <QByteArray>

#include <libdeflate.h>

#include <array>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace {

// Smaller buffers deflate about as fast as they are looked through.
constexpr qsizetype SmallestPatternedInput = 64 * 1024;
// A grey, RGB or RGBA pixel.
constexpr qsizetype LongestPattern = 4;
// More sizes of shadow layer than a year's pages have.
constexpr std::size_t KeptStreams = 16;
// The room zlib is given at a time for what it makes of a stream handed over.
constexpr uInt ZlibPiece = 64 * 1024;

// The same stream `bytes` long deflates whenever its pattern repeats.
struct PatternKey
{
    int level;
    qsizetype bytes;
    QByteArray pattern;

    bool operator==(const PatternKey &other) const = default;
};

struct KeptStream
{
    PatternKey key;
    QByteArray output;
    uLong adler;
};

std::deque<KeptStream> &keptStreams()
{
    thread_local std::deque<KeptStream> perThread;
    return perThread;
}

enum class Phase {
    Taking,
    Giving,
    Ended,
    WithZlib,
};

struct HeldStream
{
    explicit HeldStream(int level)
        : level(level)
    {
    }

    int level;
    Phase phase = Phase::Taking;
    QByteArray input;
    QByteArray output;
    qsizetype given = 0;
    // Whether the output ends the stream.
    bool ends = false;
};

// A stream may be begun on one thread and fed on another, never on two at
// once (zlib's own rule): the table is shared, each stream its caller's.
class HeldStreams
{
public:
    void begin(z_streamp stream, int level)
    {
        const std::lock_guard lock(m_mutex);
        m_streams[stream] = std::make_unique<HeldStream>(level);
    }

    HeldStream *find(z_streamp stream)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_streams.find(stream);
        return found == m_streams.end() ? nullptr : found->second.get();
    }

    void reset(z_streamp stream)
    {
        const std::lock_guard lock(m_mutex);
        if (const auto found = m_streams.find(stream); found != m_streams.end())
            found->second = std::make_unique<HeldStream>(found->second->level);
    }

    void end(z_streamp stream)
    {
        const std::lock_guard lock(m_mutex);
        m_streams.erase(stream);
    }

private:
    std::mutex m_mutex;
    std::unordered_map<z_streamp, std::unique_ptr<HeldStream>> m_streams;
};

HeldStreams &heldStreams()
{
    static HeldStreams shared;
    return shared;
}

void take(HeldStream &held, z_stream &stream, int flush)
{
    const auto *fed = reinterpret_cast<const char *>(stream.next_in);
    // Handed over whole (a picture's plane), it is deflated where it lies
    // before the call returns: a picture's bytes are not copied.
    if (flush == Z_FINISH && held.input.isEmpty())
        held.input = QByteArray::fromRawData(fed, qsizetype(stream.avail_in));
    else
        held.input.append(fed, qsizetype(stream.avail_in));
    stream.next_in += stream.avail_in;
    stream.total_in += stream.avail_in;
    stream.avail_in = 0;
}

// Null unless the input is one pattern of at most four bytes repeated.
std::optional<PatternKey> repeatedPattern(const QByteArray &input, int level)
{
    if (input.size() < SmallestPatternedInput)
        return std::nullopt;
    for (qsizetype length = 1; length <= LongestPattern; ++length)
        if (std::memcmp(input.constData(), input.constData() + length, size_t(input.size() - length)) == 0)
            return PatternKey{level, input.size(), input.first(length)};
    return std::nullopt;
}

// Everything the stream was fed goes to zlib as the stream's own, with
// `flush`; what comes out is kept to give.
int handToZlib(HeldStream &held, z_stream &stream, int flush, WholeStreamDeflation::Deflate zlib)
{
    const z_stream caller = stream;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(held.input.constData()));
    stream.avail_in = uInt(held.input.size());
    int result = Z_OK;
    do {
        const qsizetype made = held.output.size();
        held.output.resize(made + ZlibPiece);
        stream.next_out = reinterpret_cast<Bytef *>(held.output.data() + made);
        stream.avail_out = ZlibPiece;
        result = zlib(&stream, flush);
        held.output.resize(made + ZlibPiece - stream.avail_out);
    } while (result == Z_OK && stream.avail_out == 0);
    // The caller's input was counted as taken; its output counts as given.
    stream.next_in = caller.next_in;
    stream.avail_in = caller.avail_in;
    stream.next_out = caller.next_out;
    stream.avail_out = caller.avail_out;
    stream.total_in = caller.total_in;
    stream.total_out = caller.total_out;
    held.input = QByteArray();
    held.ends = result == Z_STREAM_END;
    return result;
}

// More than deflating any input can make: deflate stores what it cannot
// shrink, with a few bytes for every block of some thousands.
qsizetype worstDeflated(qsizetype inputSize)
{
    return inputSize + inputSize / 8 + 64;
}

// The input deflated whole: straight into the caller's room when it has as
// much as the input (Qt gives as much for a PDF's pages and pictures),
// otherwise into room of its own, to be given as the caller makes room.
// Empty when it cannot be.
QByteArrayView deflateWhole(HeldStream &held, z_stream &stream, WholeStreamDeflation::DeflateWhole whole)
{
    if (stream.avail_out >= uInt(held.input.size()))
        if (const std::size_t size = whole(held.level, held.input, stream.next_out, stream.avail_out)) {
            const QByteArrayView made(stream.next_out, qsizetype(size));
            stream.next_out += size;
            stream.avail_out -= uInt(size);
            stream.total_out += uLong(size);
            return made;
        }
    held.output.resize(worstDeflated(held.input.size()));
    held.output.truncate(qsizetype(whole(held.level, held.input, reinterpret_cast<Bytef *>(held.output.data()),
                                         size_t(held.output.size()))));
    return held.output;
}

int finishWhole(HeldStream &held, z_stream &stream, const WholeStreamDeflation::Deflaters &deflaters)
{
    const std::optional<PatternKey> key = repeatedPattern(held.input, held.level);
    std::deque<KeptStream> &kept = keptStreams();
    if (key)
        for (const KeptStream &each : kept)
            if (each.key == *key) {
                held.output = each.output;
                stream.adler = each.adler;
                held.input = QByteArray();
                held.ends = true;
                return Z_STREAM_END;
            }
    const QByteArrayView made = deflateWhole(held, stream, deflaters.whole);
    if (made.isEmpty())
        return handToZlib(held, stream, Z_FINISH, deflaters.pieces);
    stream.adler = libdeflate_adler32(1, held.input.constData(), size_t(held.input.size()));
    held.input = QByteArray();
    held.ends = true;
    if (key) {
        if (kept.size() == KeptStreams)
            kept.pop_front();
        kept.push_back({*key, made.toByteArray(), stream.adler});
    }
    return Z_STREAM_END;
}

int give(HeldStream &held, z_stream &stream)
{
    const qsizetype size = std::min(qsizetype(stream.avail_out), held.output.size() - held.given);
    std::memcpy(stream.next_out, held.output.constData() + held.given, size_t(size));
    stream.next_out += size;
    stream.avail_out -= uInt(size);
    stream.total_out += uLong(size);
    held.given += size;
    // A caller whose room was filled asks again, and is told there is no
    // more by room left over (zlib's rule for flushes).
    if (held.given < held.output.size() || (!held.ends && stream.avail_out == 0))
        return Z_OK;
    held.output = QByteArray();
    held.given = 0;
    held.phase = held.ends ? Phase::Ended : Phase::WithZlib;
    return held.ends ? Z_STREAM_END : Z_OK;
}

} // namespace

void WholeStreamDeflation::streamBegun(z_streamp stream, int level)
{
    heldStreams().begin(stream, level);
}

int WholeStreamDeflation::deflate(z_streamp stream, int flush, const Deflaters &deflaters)
{
    HeldStream *held = heldStreams().find(stream);
    if (!held || held->phase == Phase::WithZlib)
        return deflaters.pieces(stream, flush);
    // As zlib answers a finished stream, and a call with no room.
    if (held->phase == Phase::Ended)
        return flush == Z_FINISH ? Z_STREAM_END : Z_STREAM_ERROR;
    if (stream->avail_out == 0)
        return Z_BUF_ERROR;
    if (held->phase == Phase::Taking) {
        const bool fed = stream->avail_in > 0;
        take(*held, *stream, flush);
        if (flush == Z_NO_FLUSH)
            return fed ? Z_OK : Z_BUF_ERROR;
        const int result = flush == Z_FINISH ? finishWhole(*held, *stream, deflaters)
                                             : handToZlib(*held, *stream, flush, deflaters.pieces);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            held->phase = Phase::WithZlib;
            return result;
        }
        held->phase = Phase::Giving;
    }
    return give(*held, *stream);
}

void WholeStreamDeflation::streamResetting(z_streamp stream)
{
    heldStreams().reset(stream);
}

void WholeStreamDeflation::streamEnding(z_streamp stream)
{
    heldStreams().end(stream);
}

std::size_t WholeStreamDeflation::deflateWithLibdeflate(int level, const QByteArray &input, Bytef *output,
                                                        std::size_t room)
{
    struct FreeCompressor
    {
        void operator()(libdeflate_compressor *compressor) const { libdeflate_free_compressor(compressor); }
    };
    // zlib's levels, which libdeflate's begin with.
    thread_local std::array<std::unique_ptr<libdeflate_compressor, FreeCompressor>, Z_BEST_COMPRESSION + 1>
        compressors;
    if (level < 0 || size_t(level) >= compressors.size())
        return 0;
    std::unique_ptr<libdeflate_compressor, FreeCompressor> &compressor = compressors[size_t(level)];
    if (!compressor)
        compressor.reset(libdeflate_alloc_compressor(level));
    if (!compressor)
        return 0;
    return libdeflate_zlib_compress(compressor.get(), input.constData(), size_t(input.size()), output, room);
}
