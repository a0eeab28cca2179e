#pragma once

#include <QImage>
#include <QString>
#include <QVariantMap>

// What the icon grid reads of an item's dictionary.

// Its "title", else the "title" of its "internal" dictionary.
QString iconGridItemTitle(const QVariantMap &item);
// Its "previewImage", else the picture its "previewImageData" makes, kept in
// the item under "previewImage" so the data are decoded once, even when they
// make no picture (then null: the item shows its title alone).
QImage iconGridItemPicture(QVariantMap &item);
