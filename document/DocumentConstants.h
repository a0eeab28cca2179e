#pragma once

#include <QString>

// Texts of the documents and their layouts that other code and stored
// documents name.

inline const QString CalendarLayoutNeedsDisplayNotification = QStringLiteral("CalendarLayoutNeedsDisplayNotification");
// Posted at once when a layout is renamed (undone or not), for the layouts list.
inline const QString CalendarLayoutTitleChangedNotification = QStringLiteral("CalendarLayoutTitleChangedNotification");
// A debugging aid: every layout logs itself when it is posted.
inline const QString Debug_CalendarLayoutSignal = QStringLiteral("Debug_CalendarLayoutSignal");

// Keys of a document's own settings.
inline const QString OVDocumentGUID = QStringLiteral("OVDocumentGUID");
// The calendar's per-day event lists, so a reopened document draws without fetching.
inline const QString OVEventDateMap = QStringLiteral("OVEventDateMap");

// The name a pasted picture gets when it brings none.
inline const QString PastedImageDefaultName = QStringLiteral("Pasted Image");

// The clipboard format of copied events: the archived list of their
// dictionary forms.
inline const QString OrvaneEventItemPBoardType = QStringLiteral("OrvaneEventItemPBoardType");

inline const QString LayoutIntervalPageEntity = QStringLiteral("LayoutIntervalPage");

// Posted at once around a change of a layout's current page (object: the
// layout), not when undo or redo changes it.
inline const QString CalendarLayoutCurrentPageWillChangeNotification =
    QStringLiteral("CalendarLayoutCurrentPageWillChangeNotification");
inline const QString CalendarLayoutCurrentPageDidChangeNotification =
    QStringLiteral("CalendarLayoutCurrentPageDidChangeNotification");

// A document setting: an opened document shows today's page.
inline const QString OVDocumentOpenCurrDateBehavior = QStringLiteral("OVDocumentOpenCurrDateBehavior");

// Keys of a layout's dictionary form (LayoutDictionaryForm).
inline const QString CreatorVersionKey = QStringLiteral("creatorVersion");
inline const QString EventAppearancesKey = QStringLiteral("eventAppearances");
inline const QString TimedEventAppearanceDataKey = QStringLiteral("timedEventAppearanceData");
inline const QString AllDayEventAppearanceDataKey = QStringLiteral("allDayEventAppearanceData");
inline const QString DisplayItemsKey = QStringLiteral("displayItems");
inline const QString BackgroundImageKey = QStringLiteral("backgroundImage");
inline const QString LockedStateKey = QStringLiteral("lockedState");
// A page set-up beside the dictionary: applying it to a page asks for the same paper.
inline const QString PrintInfoDataKey = QStringLiteral("printInfoData");
inline const QString CalendarLayoutEntity = QStringLiteral("CalendarLayout");
// The version of the program, as the layouts it writes carry it.
inline const QString OVVersionString = QStringLiteral(ORVANE_VERSION_STRING);
