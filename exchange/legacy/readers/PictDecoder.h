#pragma once

#include <QByteArrayView>
#include <QImage>

// Our own reader of the old picture format, bounded for data from outside.
// It draws the raster subset of versions 1 and 2 (bitmaps and pixel maps,
// packed or not, indexed through colour tables or in direct colour) and
// passes over the opcodes whose length it knows, comments included.
//
// A picture that holds no raster, only vector drawing or anything else, is
// undecodable: its data is best kept as it is (LegacyPicture).
class PictDecoder
{
public:
    // Picture files begin with a header of this many bytes that the picture
    // data does not hold.
    static constexpr qsizetype FileHeaderSize = 512;

    // The picture over white in its frame; null when undecodable.
    static QImage decode(QByteArrayView data);
};
