#include "model/ModelConstants.h"
#include "model/OVDefaults.h"
#include "model/PreferredCalendarSettings.h"
#include "platform/plist/PropertyList.h"
#include "platform/settings/UserSettings.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaultLocale.h"

#include <QColor>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

class OVDefaultsTest : public ::testing::Test
{
protected:
    // A fresh process reading the same settings file.
    void relaunch()
    {
        if (settings)
            settings->synchronize();
        settings.reset();
        settings = std::make_unique<UserSettings>(directory.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    }

    QString missingAppearances() const { return directory.filePath(QStringLiteral("none.plist")); }

    QTemporaryDir directory;
    ScopedDefaultLocale english{QLocale(QLocale::English, QLocale::UnitedStates)};
    std::unique_ptr<UserSettings> settings = std::make_unique<UserSettings>(
        directory.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
};

QVariantList names(std::initializer_list<const char *> texts)
{
    QVariantList list;
    for (const char *text : texts)
        list.append(QVariantMap{{QStringLiteral("name"), QString::fromUtf8(text)}});
    return list;
}

} // namespace

TEST_F(OVDefaultsTest, FirstLaunchAnswersEveryDefault)
{
    SetupOVDefaults(*settings);
    const QList<std::pair<QString, QVariant>> expected{
        {QStringLiteral("defaultStartMonth"), 1},
        {QStringLiteral("defaultMonthCount"), 12},
        {QStringLiteral("showPrintBoundaries"), true},
        {QStringLiteral("showInspector"), true},
        {QStringLiteral("visibleInspectors"), QVariantList{QStringLiteral("Inspector 1")}},
        {QStringLiteral("autoSwitchInspector"), true},
        {QStringLiteral("NewEventType"), 0},
        {QStringLiteral("NewEventsUseGradient"), true},
        {QStringLiteral("DisplayUnits"), 0},
        {QStringLiteral("SelectedPreferencesPane"), QStringLiteral("GeneralPrefs")},
        {QStringLiteral("onLaunchNewDocumentAction"), 0},
        {QStringLiteral("ShowRulers"), true},
        {QStringLiteral("MediaBrowserShowing"), false},
        {QStringLiteral("MoveItemsForwardBackwardOnAllIntervalPages"), true},
        {QStringLiteral("pictureShowOpenPanel"), true},
        {QStringLiteral("EventListShownTypes"), 7},
        {QStringLiteral("checkForUpdateMode"), 1},
        {QStringLiteral("checkForUpdateTime"), 3},
        {QStringLiteral("checkForPaidUpgrades"), true},
        {QStringLiteral("showInspectorHelp"), true},
        {QStringLiteral("LockNewElementsFromTemplate"), true},
        {QStringLiteral("DefaultLayoutSizeHandling"), 1},
        {QStringLiteral("showInspectorTitles"), false},
        {QStringLiteral("fadeInspectorsOverSheets"), true},
        {QStringLiteral("fadeInspectorOpacity"), 0.15},
        {QStringLiteral("ImportEventsOutsideCalendarDuration"), false},
        {QStringLiteral("ExportAsFormat"), 0},
    };
    for (const auto &[key, value] : expected)
        EXPECT_EQ(settings->objectForKey(key), value) << key.toStdString();

    const QVariantList months = settings->arrayForKey(QStringLiteral("monthNames"));
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.first(), names({"January"}).first());
    EXPECT_EQ(months.last(), names({"December"}).first());
    EXPECT_EQ(settings->arrayForKey(QStringLiteral("weekDayNames")),
              names({"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}));
    EXPECT_TRUE(settings->stringForKey(QStringLiteral("DefaultEventFontDisplayName")).endsWith(QLatin1String(" 9")));
}

TEST_F(OVDefaultsTest, ColoursAndTheEventFontAreRegisteredAsArchivedData)
{
    SetupOVDefaults(*settings);
    EXPECT_EQ(settings->colorForKey(QStringLiteral("NewEventsColor")).toRgb(), QColor(139, 178, 255));
    const QColor backstop = settings->colorForKey(QStringLiteral("backstopColor"));
    EXPECT_EQ(backstop.hsvSaturationF(), 0.0f);
    EXPECT_NEAR(backstop.valueF(), 0.9, 1e-4);
    EXPECT_EQ(settings->colorForKey(QStringLiteral("DefaultEventFontColor")), QColor(Qt::black));
    const auto font = settings->fontForKey(QStringLiteral("DefaultEventFont"));
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->pointSizeF(), 9.0);
}

TEST_F(OVDefaultsTest, OldAllDaySwitchBecomesTheNewEventTypeOnce)
{
    for (const bool allDay : {true, false}) {
        SCOPED_TRACE(allDay);
        settings->removeObjectForKey(QStringLiteral("NewEventType"));
        settings->setBool(allDay, QStringLiteral("NewEventsAreAllDay"));
        SetupOVDefaults(*settings, missingAppearances());
        EXPECT_EQ(settings->integerForKey(QStringLiteral("NewEventType")), allDay ? 1 : 0);
        EXPECT_FALSE(settings->objectForKey(QStringLiteral("NewEventsAreAllDay")).isValid());

        relaunch();
        SetupOVDefaults(*settings, missingAppearances());
        EXPECT_EQ(settings->integerForKey(QStringLiteral("NewEventType")), allDay ? 1 : 0);
        EXPECT_FALSE(settings->objectForKey(QStringLiteral("NewEventsAreAllDay")).isValid());
    }
}

TEST_F(OVDefaultsTest, AppearanceFileIsRegisteredLastAndMayBeMissingOrDamaged)
{
    const QString path = directory.filePath(QStringLiteral("appearances.plist"));
    const QVariantMap appearances{{QStringLiteral("OVDefaultNoteAppearanceData"), QByteArray("note")},
                                  {QStringLiteral("defaultMonthCount"), 6}};
    ASSERT_TRUE(PropertyList::writeFile(appearances, path));
    SetupOVDefaults(*settings, path);
    EXPECT_EQ(settings->dataForKey(QStringLiteral("OVDefaultNoteAppearanceData")), QByteArray("note"));
    EXPECT_EQ(settings->integerForKey(QStringLiteral("defaultMonthCount")), 6);

    QFile damaged(directory.filePath(QStringLiteral("damaged.plist")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("<plist><dict><key>x</key>");
    damaged.close();
    for (const QString &unusable : {missingAppearances(), damaged.fileName()}) {
        relaunch();
        SetupOVDefaults(*settings, unusable);
        EXPECT_EQ(settings->integerForKey(QStringLiteral("defaultMonthCount")), 12);
    }
}

TEST_F(OVDefaultsTest, TheBuiltInAppearanceResourceReadsAsADictionary)
{
    const auto resource = PropertyList::readFile(DefaultAppearancesResource);
    ASSERT_TRUE(resource.has_value());
    EXPECT_EQ(resource->typeId(), QMetaType::QVariantMap);
}

TEST_F(OVDefaultsTest, RestoringNamesWritesTheLocalesOverTheUsersEdits)
{
    SetupOVDefaults(*settings, missingAppearances());
    settings->setObject(names({"Jan"}), QStringLiteral("monthNames"));
    {
        const ScopedDefaultLocale french(QLocale(QLocale::French, QLocale::France));
        RestoreDefaultIntervalNames(*settings);
    }
    relaunch();
    const QVariantList months = settings->arrayForKey(QStringLiteral("monthNames"));
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.first(), names({"janvier"}).first());
    EXPECT_EQ(months.at(7), names({"août"}).first());
    const QVariantList days = settings->arrayForKey(QStringLiteral("weekDayNames"));
    ASSERT_EQ(days.size(), 7);
    EXPECT_EQ(days.first(), names({"dimanche"}).first());
}

TEST_F(OVDefaultsTest, PreferencesOfTheWrongKindOrOutOfRangeReadAsTheirDefaults)
{
    SetupOVDefaults(*settings, missingAppearances());
    const struct
    {
        const char *name;
        QString key;
        QVariant stored;
        int read;
    } numbers[] = {
        {"a month", DefaultStartMonth, 11, 11},
        {"month 0", DefaultStartMonth, 0, 1},
        {"month 13", DefaultStartMonth, 13, 1},
        {"a text month", DefaultStartMonth, QStringLiteral("11"), 1},
        {"a count", DefaultMonthCount, 3, 3},
        {"no months", DefaultMonthCount, 0, 12},
        {"more months than a calendar holds", DefaultMonthCount, MaximumMonthCount + 1, 12},
        {"a list for a count", DefaultMonthCount, QVariantList{3}, 12},
    };
    for (const auto &c : numbers) {
        SCOPED_TRACE(c.name);
        settings->setObject(c.stored, c.key);
        relaunch();
        EXPECT_EQ(c.key == DefaultStartMonth ? preferredStartMonth(*settings) : preferredMonthCount(*settings), c.read);
    }

    const QStringList locale = intervalNamesOfList(InitDefaultWeekDayNames(), 7);
    // A list the user shortened or lengthened keeps its names where it has
    // them; a damaged one reads as the default names.
    const struct
    {
        const char *name;
        QVariant stored;
        QString firstRead;
        QString lastRead;
    } lists[] = {
        {"seven names", names({"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"}), QStringLiteral("So"), QStringLiteral("Sa")},
        {"six names", names({"So", "Mo", "Di", "Mi", "Do", "Fr"}), QStringLiteral("So"), locale.last()},
        {"eight names", names({"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa", "X"}), QStringLiteral("So"),
         QStringLiteral("Sa")},
        {"a number among the names", QVariantList{QVariantMap{{QStringLiteral("name"), 7}}} + names({"Mo", "Di", "Mi", "Do", "Fr", "Sa"}),
         locale.first(), locale.last()},
        {"no list", QStringLiteral("Sunday"), locale.first(), locale.last()},
    };
    for (const auto &c : lists) {
        SCOPED_TRACE(c.name);
        settings->setObject(c.stored, OVWeekDayNames);
        EXPECT_EQ(preferredWeekDayNames(*settings).size(), 7);
        EXPECT_EQ(preferredWeekDayNames(*settings).first(), c.firstRead);
        EXPECT_EQ(preferredWeekDayNames(*settings).last(), c.lastRead);
    }
}

// A fresh settings folder in a process that never registered the defaults
// (a tool, a benchmark) reads the locale's names without calling them damaged;
// a damaged list still says so.
TEST_F(OVDefaultsTest, NamesNobodySetUpReadAsTheLocaleNamesWithoutAWarning)
{
    LogCapture log;
    EXPECT_EQ(preferredMonthNames(*settings), intervalNamesOfList(InitDefaultMonthNames(), 12));
    EXPECT_EQ(preferredWeekDayNames(*settings), intervalNamesOfList(InitDefaultWeekDayNames(), 7));
    EXPECT_TRUE(log.linesContaining(QStringLiteral("names")).isEmpty());

    settings->setObject(QStringLiteral("January"), OVMonthNames);
    EXPECT_EQ(preferredMonthNames(*settings).size(), 12);
    EXPECT_EQ(log.linesContaining(QStringLiteral("\"monthNames\" is no list of names")).size(), 1);
}
