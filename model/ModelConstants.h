#pragma once

#include "platform/strings/LocalizedString.h"

#include <QString>

// Texts of the calendar model that other code and stored documents name.

// The parts of every entity's dictionary form: the entity it names, the
// values of its copy keys and the forms of its related objects.
inline const QString EntityNameKey = QStringLiteral("entityName");
inline const QString InternalKey = QStringLiteral("internal");
inline const QString RelationshipsKey = QStringLiteral("relationships");

// A display style's picture, the key under which a temporary style reports a
// new one.
inline const QString CalendarImageKey = QStringLiteral("calendarImage");

// The calendar's layout shown in its window, as its observers name it.
inline const QString CurrentLayoutKey = QStringLiteral("currentLayout");

// Entities other layers make.
inline const QString DisplayStyleEntity = QStringLiteral("DisplayStyle");
inline const QString CalendarImageEntity = QStringLiteral("CalendarImage");
inline const QString CalendarEventEntity = QStringLiteral("CalendarEvent");

// Recurrence frequencies, stored lower-cased.
inline const QString NoFreq = QStringLiteral("nofreq");
inline const QString DailyFreq = QStringLiteral("daily");
inline const QString WeeklyFreq = QStringLiteral("weekly");
inline const QString MonthlyFreq = QStringLiteral("monthly");
inline const QString YearlyFreq = QStringLiteral("yearly");

// Recurrence rule: the separator of the stored exception-date strings and the
// keys of one BYDAY item in the values dictionary.
inline const QString ExceptionDatesStringSeparator = QStringLiteral(", ");
inline const QString RecurrenceByday_DayKey = QStringLiteral("byday_DayKey");
inline const QString RecurrenceByday_FreqKey = QStringLiteral("byday_FreqKey");

// User settings ---------------------------------------------------------------

inline const QString DefaultStartMonth = QStringLiteral("defaultStartMonth");
inline const QString DefaultMonthCount = QStringLiteral("defaultMonthCount");
inline const QString OVMonthNames = QStringLiteral("monthNames");
inline const QString OVWeekDayNames = QStringLiteral("weekDayNames");
inline const QString OVShowPrintBoundaries = QStringLiteral("showPrintBoundaries");
inline const QString OVShowInspector = QStringLiteral("showInspector");
inline const QString OVVisibleInspectors = QStringLiteral("visibleInspectors");
inline const QString OVAutoSwitchInspector = QStringLiteral("autoSwitchInspector");
inline const QString OVNewEventType = QStringLiteral("NewEventType");
inline const QString OVNewEventsUseGradient = QStringLiteral("NewEventsUseGradient");
inline const QString OVDisplayUnits = QStringLiteral("DisplayUnits");
inline const QString SelectedPreferencesPane = QStringLiteral("SelectedPreferencesPane");
inline const QString OVOnLaunchNewDocumentAction = QStringLiteral("onLaunchNewDocumentAction");
inline const QString OVShowRulers = QStringLiteral("ShowRulers");
inline const QString MediaBrowserShowing = QStringLiteral("MediaBrowserShowing");
inline const QString MoveItemsForwardBackwardOnAllIntervalPages = QStringLiteral("MoveItemsForwardBackwardOnAllIntervalPages");
inline const QString OVPictureShowOpenPanel = QStringLiteral("pictureShowOpenPanel");
inline const QString EventListShownTypes = QStringLiteral("EventListShownTypes");
inline const QString CheckForUpdateMode = QStringLiteral("checkForUpdateMode");
inline const QString CheckForUpdateTime = QStringLiteral("checkForUpdateTime");
inline const QString CheckForPaidUpgrades = QStringLiteral("checkForPaidUpgrades");
inline const QString OVDefaultEventFontDisplayName = QStringLiteral("DefaultEventFontDisplayName");
inline const QString OVShowInspectorHelp = QStringLiteral("showInspectorHelp");
inline const QString OVLockNewElementsFromTemplate = QStringLiteral("LockNewElementsFromTemplate");
inline const QString OVDefaultLayoutSizeHandling = QStringLiteral("DefaultLayoutSizeHandling");
inline const QString OVShowInspectorTitles = QStringLiteral("showInspectorTitles");
inline const QString OVFadeInspectorsOverSheets = QStringLiteral("fadeInspectorsOverSheets");
inline const QString OVFadeInspectorOpacity = QStringLiteral("fadeInspectorOpacity");
inline const QString OVImportEventsOutsideOfCalendar = QStringLiteral("ImportEventsOutsideCalendarDuration");
inline const QString OVExportAsFormat = QStringLiteral("ExportAsFormat");

// Kept as archived colour and font data.
inline const QString OVNewEventsColor = QStringLiteral("NewEventsColor");
inline const QString OVBackstopColor = QStringLiteral("backstopColor");
inline const QString OVDefaultEventFont = QStringLiteral("DefaultEventFont");
inline const QString OVDefaultEventFontColor = QStringLiteral("DefaultEventFontColor");

// No longer registered; only read to carry an old choice over to OVNewEventType.
inline const QString OVNewEventsAreAllDay = QStringLiteral("NewEventsAreAllDay");

// Default element appearances, archived dictionaries; a document's own
// settings hold the same keys and win over these.
inline const QString OVDefaultTimedEventAppearanceData = QStringLiteral("OVDefaultTimedEventAppearanceData");
inline const QString OVDefaultAllDayEventAppearanceData = QStringLiteral("OVDefaultAllDayEventAppearanceData");
inline const QString DefaultMonthGridAppearanceData = QStringLiteral("DefaultMonthGridAppearanceData");
inline const QString OVDefaultMiniCalendarAppearanceData = QStringLiteral("OVDefaultMiniCalendarAppearanceData");
inline const QString OVDefaultNoteAppearanceData = QStringLiteral("OVDefaultNoteAppearanceData");
inline const QString OVDefaultPictureAppearanceData = QStringLiteral("OVDefaultPictureAppearanceData");

// Values of settings.
inline const QString GeneralPreferencesPaneIdentifier = QStringLiteral("GeneralPrefs");
inline const QString Inspector1Name = QStringLiteral("Inspector 1");
// Entry key of the month and week-day name arrays.
inline const QString IntervalNameKey = QStringLiteral("name");

// Binding paths of interface controls to the settings.
inline const QString DefaultStartMonthKeyPath = QStringLiteral("values.defaultStartMonth");
inline const QString DefaultMonthCountKeyPath = QStringLiteral("values.defaultMonthCount");
inline const QString OVShowPrintBoundariesKeyPath = QStringLiteral("values.showPrintBoundaries");
inline const QString OVShowInspectorKeyPath = QStringLiteral("values.showInspector");
inline const QString OVShowInspectorHelpKeyPath = QStringLiteral("values.showInspectorHelp");
inline const QString OVShowInspectorTitlesKeyPath = QStringLiteral("values.showInspectorTitles");
inline const QString OVOnLaunchNewDocumentActionKeyPath = QStringLiteral("values.onLaunchNewDocumentAction");
inline const QString OVBackstopColorKeyPath = QStringLiteral("values.backstopColor");
inline const QString OVShowRulersObservablePath = QStringLiteral("values.ShowRulers");
inline const QString OVDisplayUnitsObservablePath = QStringLiteral("values.DisplayUnits");
inline const QString OVExportAsFormatObservablePath = QStringLiteral("values.ExportAsFormat");

// Resources and string tables -------------------------------------------------

inline const QString DefaultAppearancesResource = QStringLiteral(":/DefaultAppearances.plist");
inline const QString UndoActionStringsTable = QStringLiteral("UndoActionStrings");
inline const QString YesString = QStringLiteral("Yes");
inline const QString NoString = QStringLiteral("No");

// Notifications -----------------------------------------------------------------

inline const QString CalendarEventsChangedNotification = QStringLiteral("CalendarEventsChangedNotification");

// The saved per-day event lists: day keys ("2008-03-30") to entries holding
// these lists of object identifiers.
inline const QString AllDayEventsKey = QStringLiteral("EventAllDayEventsKey");
inline const QString TimedEventsKey = QStringLiteral("EventTimedEventsKey");

// Posted at once, before the setter returns, with the event as sender: the
// per-day event lists drop the days between the prior and the new dates.
inline const QString EventDateChangedNotification = QStringLiteral("EventDateChangedNotification");
inline const QString EventPriorStartDate = QStringLiteral("priorStartDate");
inline const QString EventNewStartDate = QStringLiteral("newStartDate");
inline const QString EventPriorEndDate = QStringLiteral("priorEndDate");
inline const QString EventNewEndDate = QStringLiteral("newEndDate");

// Queued and coalesced by sender: the grids repaint the event.
inline const QString EventNeedsDisplayNotification = QStringLiteral("EventNeedsDisplayNotification");

// Posted at once by the document, with the calendar as sender, once for the
// events that came into (or went out of) the calendar-wide selection: their
// addresses (quintptr) under EventSelectionChangeEvents, in selection order.
// The grids follow it; an import selecting thousands of events tells them
// once.
inline const QString EventSelectedNotification = QStringLiteral("EventSelectedNotification");
inline const QString EventUnselectedNotification = QStringLiteral("EventUnselectedNotification");
inline const QString EventSelectionChangeEvents = QStringLiteral("events");

// Posted by the document, with the calendar as sender, after a picture file
// changed: the pictures of that name read it again.
inline const QString CalendarImageInvalidatedNotification = QStringLiteral("CalendarImageInvalidatedNotification");
inline const QString CalendarImageInvalidatedNotificationImageName = QStringLiteral("CalendarImageInvalidatedNotificationImageName");
