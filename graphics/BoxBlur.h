#pragma once

#include <QImage>

#include <array>

// A Gaussian blur approximated by three box blurs, each pass a running sum,
// so the cost per pixel is the same for any radius.
class BoxBlur
{
public:
    // The blur a shadow of `radius` asks for: its soft edge reaches about
    // `radius` pixels out, two standard deviations of the Gaussian.
    explicit BoxBlur(qreal radius);

    // How far the blur spreads a pixel: beyond this it adds nothing.
    int reach() const;

    // How far the blur spreads a pixel on average: the variance, in square
    // pixels, of the three boxes together.
    qreal variance() const;

    // The three boxes, each as the pixels it reaches either side of its
    // middle.
    const std::array<int, 3> &halfWidths() const { return m_halfWidths; }

    // Blurs an 8-bit alpha mask in place, treating pixels outside it as
    // transparent; the mask needs `reach()` clear pixels round its content.
    // Long runs of alike rows or columns, as a large outline has, are
    // blurred as the few lines the boxes reach across.
    void blurAlphaMask(QImage &mask) const;

private:
    void blurPasses(QImage &mask) const;

    std::array<int, 3> m_halfWidths{};
};
