#pragma once

#include <QImage>
#include <QVariantMap>

// A picture as it travels on the pasteboard between documents: its data keyed
// by pasteboard type. Copy and paste add their own keys beside the data.
QVariantMap pasteboardDictionary(const QImage &image);
// The picture of such a dictionary; null when it holds no readable picture data.
QImage imageWithPasteboardDictionary(const QVariantMap &dictionary);
