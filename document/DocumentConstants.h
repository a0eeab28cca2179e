#pragma once

#include <QString>

// Texts of the documents and their layouts that other code and stored
// documents name.

inline const QString CalendarLayoutNeedsDisplayNotification = QStringLiteral("CalendarLayoutNeedsDisplayNotification");

// Keys of a document's own settings.
inline const QString OVDocumentGUID = QStringLiteral("OVDocumentGUID");
// The calendar's per-day event lists, so a reopened document draws without fetching.
inline const QString OVEventDateMap = QStringLiteral("OVEventDateMap");

// The name a pasted picture gets when it brings none.
inline const QString PastedImageDefaultName = QStringLiteral("Pasted Image");
