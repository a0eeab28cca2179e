#pragma once

#include <QImage>

#include <vector>

// A Gaussian blur by a sampled kernel, each pass a weighted sum of the
// neighbours: exact where three box blurs are too coarse, for blurs of a pixel
// or two, at a cost that grows with the blur.
class GaussianBlur
{
public:
    // `deviation` is the Gaussian's standard deviation in pixels.
    explicit GaussianBlur(qreal deviation);

    // How far the blur spreads a pixel: beyond this it adds nothing.
    int reach() const { return int(m_weights.size() / 2); }

    // Blurs an 8-bit alpha mask in place, treating pixels outside it as
    // transparent.
    void blurAlphaMask(QImage &mask) const;

private:
    // Fixed point, summing to one (65536), from -reach to reach.
    std::vector<unsigned> m_weights;
};
