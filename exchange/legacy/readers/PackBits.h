#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Run-length packing of the old picture format: a count byte n, then n + 1
// literal units (n < 128) or one unit repeated 257 - n times (n > 128);
// 128 is nothing. A unit is one byte, or two for 16-bit pixels.
//
// The unpacked row is exactly `unpackedSize` bytes: what the packed data
// lacks stays 0, and what it holds beyond is dropped, so damaged data never
// writes past the row.
QByteArray unpackBits(QByteArrayView packed, qsizetype unpackedSize, int unitSize = 1);
