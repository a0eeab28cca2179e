#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>

// Looks derived from a picture, for buttons, previews and exported pictures.
// Each answers a new image and leaves its argument alone; a null image gives
// a null image. Sizes are in pixels. Tinted copies keep the picture's device
// pixel ratio.

// Black (darken) or white (lighten) of that alpha laid over the picture's
// opaque parts only: transparent pixels stay transparent.
QImage darkenImageWithAlpha(const QImage &image, qreal alpha);
QImage lightenImageWithAlpha(const QImage &image, qreal alpha);

// A button picture's states.
QImage disabledImage(const QImage &image);
QImage pressedImage(const QImage &image);
QImage selectedImage(const QImage &image);
QImage selectedImageLighter(const QImage &image);

// Of a picture's representations (the same picture at several sizes, the
// picture itself `imageSize`), the one to draw at `size`: one of exactly that
// size; else, when shrinking, the smallest still larger than asked, and when
// growing, the largest still smaller, comparing areas with the earlier one
// winning a tie; else the one at the picture's own size, else the first.
QImage kw_bestRepForSize(const QList<QImage> &representations, const QSize &imageSize, const QSize &size);

// Grey from the usual luma weights (0.299, 0.587, 0.114), rounded; alpha kept.
QImage monochromeImage(const QImage &image);

// Upside down.
QImage flipImage(const QImage &image);

// Drawn at `size` from the best representation with smooth interpolation.
QImage smoothScaledImageWithSize(const QList<QImage> &representations, const QSize &imageSize, const QSize &size);
QImage smoothScaledImageWithSize(const QImage &image, const QSize &size);

// The picture's opaque parts tinted with a gradient at `angle` degrees (see
// `fillGradientInRect`) from a lighter, less saturated shade of the colour to
// a slightly darker, more saturated one; a grey colour gives a grey gradient.
QImage gradientColorizeImageWithColor(const QImage &image, const QColor &color, qreal angle);
