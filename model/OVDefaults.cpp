#include "model/OVDefaults.h"

#include "model/EventTitleLook.h"
#include "platform/archive/Archive.h"
#include "platform/plist/PropertyList.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/StringFormat.h"

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QLocale>

namespace {

QVariantList nameDictionaries(const QStringList &names)
{
    QVariantList entries;
    entries.reserve(names.size());
    for (const QString &name : names)
        entries.append(QVariantMap{{IntervalNameKey, name}});
    return entries;
}

// The setting used to be a yes/no switch; it became a kind number with the
// same meaning for 0 and 1. Runs once: the old key goes away.
void migrateNewEventsAreAllDay(UserSettings &settings)
{
    const QVariant old = settings.objectForKey(OVNewEventsAreAllDay);
    if (!old.isValid())
        return;
    settings.setInteger(settings.boolForKey(OVNewEventsAreAllDay) ? 1 : 0, OVNewEventType);
    settings.removeObjectForKey(OVNewEventsAreAllDay);
}

// Registered on `settings` itself, so settings other than the standard ones
// (a test's) get them too.
void registerArchivedDefault(UserSettings &settings, const QVariant &value, const QString &key)
{
    if (const auto data = Archive::encode(value))
        settings.registerDefaults({{key, *data}});
}

void registerAppearanceDefaults(UserSettings &settings, const QString &path)
{
    const auto appearances = PropertyList::readFile(path);
    if (appearances && appearances->typeId() == QMetaType::QVariantMap)
        settings.registerDefaults(appearances->toMap());
}

} // namespace

QVariantList InitDefaultMonthNames()
{
    const QLocale locale;
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names.append(locale.standaloneMonthName(month, QLocale::LongFormat));
    return nameDictionaries(names);
}

QVariantList InitDefaultWeekDayNames()
{
    const QLocale locale;
    QStringList names;
    // QLocale counts Monday as 1 and Sunday as 7; the lists start on Sunday.
    for (int day : {7, 1, 2, 3, 4, 5, 6})
        names.append(locale.standaloneDayName(day, QLocale::LongFormat));
    return nameDictionaries(names);
}

void RestoreDefaultIntervalNames()
{
    RestoreDefaultIntervalNames(UserSettings::standard());
}

void RestoreDefaultIntervalNames(UserSettings &settings)
{
    settings.setObject(InitDefaultMonthNames(), OVMonthNames);
    settings.setObject(InitDefaultWeekDayNames(), OVWeekDayNames);
}

void SetupOVDefaults()
{
    SetupOVDefaults(UserSettings::standard());
}

void SetupOVDefaults(UserSettings &settings, const QString &appearancesPath)
{
    // New events' titles look like a title nobody styled.
    const EventTitleLook eventTitleLook = EventTitleLook::factory();
    const QFont eventFont = *eventTitleLook.font;
    const QString eventFontName = stringWithFormat(QStringLiteral("%@ %.0f"),
                                                   {QFontInfo(eventFont).family(), eventFont.pointSizeF()});

    const QVariantMap defaults{
        {DefaultStartMonth, 1},
        {DefaultMonthCount, 12},
        {OVMonthNames, InitDefaultMonthNames()},
        {OVWeekDayNames, InitDefaultWeekDayNames()},
        {OVShowPrintBoundaries, true},
        {OVShowInspector, true},
        {OVVisibleInspectors, QVariantList{Inspector1Name}},
        {OVAutoSwitchInspector, true},
        {OVNewEventType, 0},
        {OVNewEventsUseGradient, true},
        {OVDisplayUnits, 0},
        {SelectedPreferencesPane, GeneralPreferencesPaneIdentifier},
        {OVOnLaunchNewDocumentAction, 0},
        {OVShowRulers, true},
        {MediaBrowserShowing, false},
        {MoveItemsForwardBackwardOnAllIntervalPages, true},
        {OVPictureShowOpenPanel, true},
        {EventListShownTypes, 7},
        {CheckForUpdateMode, 1},
        {CheckForUpdateTime, 3},
        {CheckForPaidUpgrades, true},
        {OVDefaultEventFontDisplayName, eventFontName},
        {OVShowInspectorHelp, true},
        {OVLockNewElementsFromTemplate, true},
        {OVDefaultLayoutSizeHandling, 1},
        {OVShowInspectorTitles, false},
        {OVFadeInspectorsOverSheets, true},
        {OVFadeInspectorOpacity, 0.15},
        {OVImportEventsOutsideOfCalendar, false},
        {OVExportAsFormat, 0},
    };

    migrateNewEventsAreAllDay(settings);
    settings.registerDefaults(defaults);

    registerArchivedDefault(settings, QColor::fromRgbF(139 / 255.0f, 178 / 255.0f, 1.0f, 1.0f), OVNewEventsColor);
    registerArchivedDefault(settings, QColor::fromHsvF(0.0f, 0.0f, 0.9f, 1.0f), OVBackstopColor);
    registerArchivedDefault(settings, eventFont, OVDefaultEventFont);
    registerArchivedDefault(settings, *eventTitleLook.color, OVDefaultEventFontColor);

    registerAppearanceDefaults(settings, appearancesPath);
}
