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

// Asks the application to show its picture browser (after pictures went
// into the picture library, or from a picture well).
inline const QString showiMediaBrowserNotification = QStringLiteral("showiMediaBrowserNotification");

// The name a pasted picture gets when it brings none.
inline const QString PastedImageDefaultName = QStringLiteral("Pasted Image");

// The clipboard format of copied events: the archived list of their
// dictionary forms.
inline const QString OrvaneEventItemPBoardType = QStringLiteral("OrvaneEventItemPBoardType");

inline const QString LayoutIntervalPageEntity = QStringLiteral("LayoutIntervalPage");
// Keys observers of a layout and its pages name: the page shown, and a
// page's elements in their stacking order.
inline const QString CurrentIntervalPageKey = QStringLiteral("currentIntervalPage");
inline const QString ArrangedDisplayItemsKey = QStringLiteral("arrangedDisplayItems");

// Posted at once around a change of a layout's current page (object: the
// layout), not when undo or redo changes it.
inline const QString CalendarLayoutCurrentPageWillChangeNotification =
    QStringLiteral("CalendarLayoutCurrentPageWillChangeNotification");
inline const QString CalendarLayoutCurrentPageDidChangeNotification =
    QStringLiteral("CalendarLayoutCurrentPageDidChangeNotification");

// A document setting: an opened document shows today's page.
inline const QString OVDocumentOpenCurrDateBehavior = QStringLiteral("OVDocumentOpenCurrDateBehavior");

// The document package: a folder holding the store, the settings file and the pictures.
inline const QString OrvanePackageExtension = QStringLiteral("orvane");
inline const QString OrvaneFiveCalendar = QStringLiteral("OrvaneFiveCalendar");
inline const QString DocumentStoreFileName = QStringLiteral("calendar.xml");
inline const QString DocumentSettingsFileName = QStringLiteral("documentsettings.plist");
inline const QString DocumentPicturesFolderName = QStringLiteral("Pictures");

// Keys of the settings file beside the ones above.
inline const QString OVDocumentVersion = QStringLiteral("OVDocumentVersion");
inline const QString OVDocumentEventTableWidth = QStringLiteral("OVDocumentEventTableWidth");
inline const QString OVDocumentEventTableShowing = QStringLiteral("OVDocumentEventTableShowing");
inline const QString OVDocumentEventTableSortDescriptors502 = QStringLiteral("OVDocumentEventTableSortDescriptors502");
inline const QString OVDocumentWindowRect = QStringLiteral("OVDocumentWindowRect");
inline const QString OVDocumentEventTableColumns = QStringLiteral("OVDocumentEventTableColumns");
// The list's width the kept columns were set for.
inline const QString OVDocumentEventTableColumnsListWidth = QStringLiteral("OVDocumentEventTableColumnsListWidth");
inline const QString OVDocumentMinimumEditorVersion = QStringLiteral("OVDocumentMinimumEditorVersion");
inline const QString OVDocumentEditorVersion = QStringLiteral("OVDocumentEditorVersion");
inline const QString OVDocumentEditorBuildNumber = QStringLiteral("OVDocumentEditorBuildNumber");

// User settings the documents keep for the next one.
inline const QString LastClosedDocumentEventTableWidth = QStringLiteral("LastClosedDocumentEventTableWidth");
inline const QString LastClosedDocumentWindowSize = QStringLiteral("LastClosedDocumentWindowSize");

// The first version whose documents need no one-time repair of their dates.
inline const QString DocumentDataVersion504 = QStringLiteral("5.0.4");

// File errors the user sees.
inline const QString OVErrorDomain = QStringLiteral("OVErrorDomain");

// Keys of a layout's dictionary form (LayoutDictionaryForm).
inline const QString CreatorVersionKey = QStringLiteral("creatorVersion");
inline const QString EventAppearancesKey = QStringLiteral("eventAppearances");
inline const QString TimedEventAppearanceDataKey = QStringLiteral("timedEventAppearanceData");
inline const QString AllDayEventAppearanceDataKey = QStringLiteral("allDayEventAppearanceData");
inline const QString DisplayItemsKey = QStringLiteral("displayItems");
// The document's keys for bindings.
inline const QString CalendarKey = QStringLiteral("calendar");
inline const QString DisplayItemArrayControllerKey = QStringLiteral("displayItemArrayController");
inline const QString EventArrayControllerKey = QStringLiteral("eventArrayController");
inline const QString BackgroundImageKey = QStringLiteral("backgroundImage");
inline const QString LockedStateKey = QStringLiteral("lockedState");
// A page set-up beside the dictionary: applying it to a page asks for the same paper.
inline const QString PrintInfoDataKey = QStringLiteral("printInfoData");
inline const QString CalendarLayoutEntity = QStringLiteral("CalendarLayout");
