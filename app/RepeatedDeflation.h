#pragma once

#include <zlib.h>

// Deflates a buffer of one short pattern repeated (a picture's plane of one
// colour), handed over whole, by giving back the stream made of the same
// pattern as long at the same level before: deflating is deterministic, so
// it is the very stream zlib would make again. Qt's PDF writer deflates each
// picture whole, its colour plane apart from its alpha; the shadow layers of
// a year's pages are one colour, so the colour planes of the layers of one
// size are the same bytes, each some 1.4 ms to deflate. Only streams begun at
// a level told here qualify, and only their first call, finishing; the rest
// goes to zlib as it came. Kept per thread.
namespace RepeatedDeflation {

using Deflate = int (*)(z_streamp, int);

// `stream` was just begun at `level` (and zlib's default settings otherwise).
void streamBegun(z_streamp stream, int level);
// As zlib's deflate, which `deflateBytes` is.
int deflate(z_streamp stream, int flush, Deflate deflateBytes);

} // namespace RepeatedDeflation
