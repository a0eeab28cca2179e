#pragma once

#include <QString>

// Texts of the page elements that other code and stored documents name.

inline const QString DisplayItemEntity = QStringLiteral("DisplayItem");

// Queued, coalesced per element: the element must be drawn again.
inline const QString DisplayItemNeedsDisplayNotification = QStringLiteral("DisplayItemNeedsDisplayNotification");
// Posted at once: what the inspectors show of the element changed.
inline const QString DisplayItemNeedsUIUpdateNotification = QStringLiteral("DisplayItemNeedsUIUpdateNotification");
// Posted at once: the selection outline or the handles must be drawn again.
inline const QString DisplayItemNeedsOverlaySelectionUpdateNotification =
    QStringLiteral("DisplayItemNeedsOverlaySelectionUpdateNotification");
inline const QString NoteDisplayEntity = QStringLiteral("Note");
inline const QString EventDisplayEntity = QStringLiteral("EventDisplay");
// An element's dictionary form: whether every page of its layout shows it.
inline const QString ShowOnAllPagesKey = QStringLiteral("showOnAllPages");

// Posted by a layout whose page changed: a running title edit ends without
// writing its text back.
inline const QString DisplayItemCancelTitleEditRequestedNotification =
    QStringLiteral("DisplayItemCancelTitleEditRequestedNotification");
// Posted at once, object the element: the page's selection becomes that element.
inline const QString DisplayItemWantsSelectedNotification = QStringLiteral("DisplayItemWantsSelectedNotification");

// A text attribute some pasted rich text carries; titles never keep it.
inline const QString NSOriginalFontAttributeName = QStringLiteral("NSOriginalFont");
