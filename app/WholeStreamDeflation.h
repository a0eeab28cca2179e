#pragma once

#include <QByteArray>

#include <zlib.h>

#include <cstddef>

// Deflates each stream begun at a level told here in one go once it is
// finished, rather than piece by piece as it is fed. Qt's PDF writer hands
// zlib each page's drawing before finishing its stream, and each picture
// whole, at a level it has no setting for; deflated whole by libdeflate, the
// same zlib format comes out in a third of the time, and a little smaller.
//
// Until the stream is finished its input is kept and nothing comes out;
// once finished, the stream deflated whole is handed out as the caller makes
// room for it. A buffer of one short pattern repeated (a picture's plane of
// one colour: the shadow layers of a year's pages are one colour) is
// deflated once for each length and level and given again after. A stream
// flushed any other way than by finishing goes to zlib, with all it was fed
// before, and stays with zlib until it is reset. (zlib's other settings for
// a stream under way, its level or a dictionary, leave a valid stream
// deflated without them.)
namespace WholeStreamDeflation {

using Deflate = int (*)(z_streamp, int);
// Deflates `input` whole as one zlib stream at `level` into `room` bytes at
// `output`: the length made, zero when it does not fit.
using DeflateWhole = std::size_t (*)(int level, const QByteArray &input, Bytef *output, std::size_t room);

struct Deflaters
{
    // zlib's own deflate, for streams this does not hold.
    Deflate pieces;
    DeflateWhole whole;
};

// `stream` was just begun at `level` (and zlib's default settings otherwise).
void streamBegun(z_streamp stream, int level);
// As zlib's deflate.
int deflate(z_streamp stream, int flush, const Deflaters &deflaters);
// `stream` is being reset to deflate a stream anew, as if just begun.
void streamResetting(z_streamp stream);
// `stream` is about to be ended (and zlib's state for it freed).
void streamEnding(z_streamp stream);

// libdeflate's zlib stream, with a compressor kept per thread and level.
std::size_t deflateWithLibdeflate(int level, const QByteArray &input, Bytef *output, std::size_t room);

} // namespace WholeStreamDeflation
