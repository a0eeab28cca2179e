#pragma once

#include "elements/drawing/ElementPictures.h"

#include <QByteArray>
#include <QImage>

class DisplayItem;

// An element as a picture of its own, for the pasteboard, picture files and
// vector output: its vector layer (the element with its frame and drop
// shadow, and room round them; ElementDrawingCache), made on demand for an
// element that was never drawn.
//
// The pictures are at the layer's size in points, transparent where the
// element does not reach. PDF is made from a vector layer made again with
// the element's pictures at their full resolution; the layers are marked
// stale afterwards, so the next drawing on screen makes them again at screen
// resolution. EPS is that PDF converted by the PDF library (ElementPictures).
class ElementOutput
{
public:
    explicit ElementOutput(DisplayItem &item);

    QImage imageRepresentation() const;
    QByteArray pngRepresentation() const;
    // Empty when the TIFF image plug-in is missing (logged).
    QByteArray tiffRepresentation() const;
    QByteArray pdfRepresentation() const;
    // Encapsulated PostScript with the layer's bounding box; empty when the
    // conversion fails (logged).
    QByteArray postscriptRepresentation() const;
    // The picture and the PDF from one vector layer made at full resolution,
    // for the clipboard.
    ElementPictures pictures() const;

private:
    void makeVectorLayerIfNone() const;
    // What `make` takes from a vector layer made with the element's pictures
    // at their full resolution; the layers are stale afterwards.
    template<typename Make>
    auto fromFullResolutionLayer(Make make) const;

    DisplayItem &m_item;
};
