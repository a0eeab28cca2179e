/*
 * Stands between a caller and zlib's deflate, remembering per thread the stream begun last and up
 * to sixteen finished outputs. A call that hands over a large one-pattern buffer whole is answered
 * from a kept output when level, length and pattern match; otherwise zlib runs and its finished
 * output is kept. streamBegun must come before the stream's first deflate call, on the same
 * thread.
 */
#include "app/RepeatedDeflation.h"

#include <QByteArray>

#include <cstring>
#include <deque>
#include <optional>
#include <utility>

namespace {

// Smaller buffers deflate about as fast as they are looked through.
constexpr uInt SmallestKeptInput = 64 * 1024;
// A grey, RGB or RGBA pixel.
constexpr uInt LongestPattern = 4;
// More sizes of shadow layer than a year's pages have.
constexpr std::size_t KeptStreams = 16;

// The same stream `bytes` long deflates whenever its pattern repeats.
struct PatternKey
{
    int level;
    uInt bytes;
    QByteArray pattern;

    bool operator==(const PatternKey &other) const = default;
};

struct KeptStream
{
    PatternKey key;
    QByteArray output;
    uLong adler;
    int dataType;
};

struct BegunStream
{
    z_streamp stream;
    int level;
};

struct ThreadDeflations
{
    std::optional<BegunStream> begun;
    std::deque<KeptStream> kept;
};

ThreadDeflations &deflations()
{
    thread_local ThreadDeflations perThread;
    return perThread;
}

// Null unless the input is one pattern of at most four bytes repeated.
std::optional<PatternKey> repeatedPattern(const z_stream &stream, int level)
{
    // A buffer equal to itself shifted by n bytes repeats its first n: 1 2 1 2 1 fails at one and
    // matches at two. Trying the shortest first gives equal buffers equal keys. The subtraction
    // needs at least four bytes, which the caller's size check ensures.
    const uInt bytes = stream.avail_in;
    for (uInt length = 1; length <= LongestPattern; ++length)
        if (std::memcmp(stream.next_in, stream.next_in + length, bytes - length) == 0)
            return PatternKey{level, bytes, QByteArray(reinterpret_cast<const char *>(stream.next_in), length)};
    return std::nullopt;
}

int giveKept(z_stream &stream, const KeptStream &kept)
{
    const auto size = uInt(kept.output.size());
    std::memcpy(stream.next_out, kept.output.constData(), size);
    // Leaves the stream's fields as a finished deflate would; avail_in is read twice before it is
    // cleared.
    stream.next_in += stream.avail_in;
    stream.total_in = stream.avail_in;
    stream.avail_in = 0;
    stream.next_out += size;
    stream.avail_out -= size;
    stream.total_out = size;
    stream.adler = kept.adler;
    stream.data_type = kept.dataType;
    return Z_STREAM_END;
}

} // namespace

void RepeatedDeflation::streamBegun(z_streamp stream, int level)
{
    deflations().begun = BegunStream{stream, level};
}

int RepeatedDeflation::deflate(z_streamp stream, int flush, Deflate deflateBytes)
{
    ThreadDeflations &thread = deflations();
    // Taking the mark spends it, so a later call for the same stream goes straight to zlib.
    const std::optional<BegunStream> begun = std::exchange(thread.begun, std::nullopt);
    const bool whole = begun && begun->stream == stream && flush == Z_FINISH && stream->total_in == 0
                       && stream->total_out == 0 && stream->avail_in >= SmallestKeptInput;
    const std::optional<PatternKey> key = whole ? repeatedPattern(*stream, begun->level) : std::nullopt;
    if (!key)
        return deflateBytes(stream, flush);
    for (const KeptStream &kept : thread.kept)
        if (kept.key == *key && stream->avail_out >= uInt(kept.output.size()))
            return giveKept(*stream, kept);

    // zlib moves next_out as it writes, so the start is saved for the copy below.
    const Bytef *output = stream->next_out;
    const int result = deflateBytes(stream, flush);
    // A stream that ran out of room is unfinished, and its output is not kept.
    if (result != Z_STREAM_END)
        return result;
    if (thread.kept.size() == KeptStreams)
        thread.kept.pop_front();
    thread.kept.push_back({*key, QByteArray(reinterpret_cast<const char *>(output), qsizetype(stream->total_out)),
                           stream->adler, stream->data_type});
    return result;
}
