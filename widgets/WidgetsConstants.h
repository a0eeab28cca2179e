#pragma once

#include <QString>

// The names and keys of the in-house widgets, each holding its own text.

// The icon grid: its items' binding, the notice of a double-clicked item,
// and the keys of an item's dictionary.
inline const QString KWGridItemsArrayBinding = QStringLiteral("itemsArray");
inline const QString KWGridViewItemDoubleClickedNotification = QStringLiteral("KWGridViewItemDoubleClicked");
inline const QString KWGridItemTitleKey = QStringLiteral("title");
inline const QString KWGridItemPreviewImageKey = QStringLiteral("previewImage");
inline const QString KWGridItemPreviewImageDataKey = QStringLiteral("previewImageData");
inline const QString KWGridItemInternalKey = QStringLiteral("internal");
