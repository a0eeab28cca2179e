#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// A picture as a GIF file, through giflib: its colours reduced to the best
// 255 for the picture, and the pixels that are more than half transparent
// made the one transparent colour. Null for a picture without pixels, with
// giflib's reason in `error`.
std::optional<QByteArray> gifData(const QImage &image, QString *error = nullptr);
