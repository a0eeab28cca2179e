/*
 * Checks the export's settings object by itself, without writing a page. Setters are called in the
 * orders a sheet could call them, and the resulting page range or the whole dictionary is compared
 * with what the rules allow. Page numbers count from zero and are bounded by the layout the object
 * was made for, so the same choices can give another range for another layout. The last test sends
 * settings through a store and into objects made for a longer layout.
 */
#include "exchange/web/WebExportSettings.h"

#include "platform/settings/UserSettings.h"
#include "support/QStringPrinting.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gathers the range and the two control states so that one comparison covers them all and a
// failure shows them together.
struct Range
{
    int start;
    int end;
    bool rangeSelection;
    bool redirect;
    bool operator==(const Range &) const = default;
};

Range rangeOf(const WebExportSettings &settings)
{
    return {settings.exportRangeStart(), settings.exportRangeEnd(), settings.enableRangeSelection(),
            settings.enableWebRedirect()};
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Range. A
// range of 7 to 7 with both flags set prints as "7-7 selectable redirect".
std::ostream &operator<<(std::ostream &out, const Range &range)
{
    return out << range.start << "-" << range.end << (range.rangeSelection ? " selectable" : "")
               << (range.redirect ? " redirect" : "");
}

} // namespace

TEST(WebExportSettings, RangeStylesSetTheirPagesAndControls)
{
    // Twelve pages with page 4 as the current one: the single-page cases expect 4 to 4, and the
    // full range ends at 12 - 1 = 11.
    const WebExportPages twelve{12, 4};
    const struct
    {
        std::vector<int> styles;
        Range expected;
    } cases[] = {
        {{}, {4, 4, false, false}},
        {{1}, {0, 11, false, true}},
        {{1, 0}, {4, 4, false, false}},
        {{1, 2}, {0, 11, true, true}},
        // An unknown style changes nothing.
        {{1, 7}, {0, 11, false, true}},
    };
    for (const auto &c : cases) {
        WebExportSettings settings(twelve);
        // Styles are applied in turn to one object, so a case can show what a later style leaves
        // of an earlier one: 1 then 2 keeps 0 to 11 and turns selection on.
        for (const int style : c.styles)
            settings.setExportRangeStyle(style);
        EXPECT_EQ(rangeOf(settings), c.expected);
    }
    // A layout without pages keeps the end where it was.
    WebExportSettings none({0, 0});
    // With no pages, count minus one would be -1, which must not become the end.
    none.setExportRangeStyle(WebExportSettings::AllPages);
    EXPECT_EQ(rangeOf(none), (Range{0, 0, false, true}));
}

TEST(WebExportSettings, TheStartNeverPassesTheEnd)
{
    WebExportSettings settings({12, 0});
    settings.setExportRangeStyle(WebExportSettings::PageRange);
    settings.setExportRangeEnd(5);
    // The bound set last wins and takes the other along: start 7 moves the end from 5 to 7, then
    // end 3 brings the start down to 3.
    settings.setExportRangeStart(7);
    EXPECT_EQ(rangeOf(settings), (Range{7, 7, true, true}));
    settings.setExportRangeEnd(3);
    EXPECT_EQ(rangeOf(settings), (Range{3, 3, true, true}));
    // Pages beyond the layout come to its last.
    settings.setExportRangeEnd(40);
    EXPECT_EQ(settings.exportRangeEnd(), 11);
    EXPECT_EQ(settings.firstPage(), 3);
    EXPECT_EQ(settings.lastPage(), 11);
}

TEST(WebExportSettings, ChoicesOutsideTheirRangeAreRefused)
{
    WebExportSettings settings;
    settings.setGraphicsFormat(3);
    settings.setOptimizeForDisplay(4);
    settings.setRenderGraphically(-1);
    settings.setCustomLinkType(2);
    // Comparing whole dictionaries also catches a refused value that changes some other setting.
    EXPECT_EQ(settings.dictionary(), WebExportSettings().dictionary());
    // A new setting must enter both the key list and the dictionary, and this count with them.
    EXPECT_EQ(WebExportSettings::settingsKeys().size(), 15);
    EXPECT_EQ(QStringList(settings.dictionary().keys()).size(), 15);
    EXPECT_EQ(settings.customLinkUrl(), QStringLiteral("http://"));
    EXPECT_EQ(settings.renderGraphically(), WebExportSettings::ElementsAsPictures);
    EXPECT_TRUE(settings.createWebRedirect());
    EXPECT_TRUE(settings.graphicFallback());
}

TEST(WebExportSettings, AMailLinkGainsItsSchemeOnce)
{
    const struct
    {
        int type;
        QString typed;
        QString exported;
    } cases[] = {
        {WebExportSettings::MailAddress, QStringLiteral("someone@example.org"), QStringLiteral("mailto:someone@example.org")},
        {WebExportSettings::MailAddress, QStringLiteral("mailto:a@example.org"), QStringLiteral("mailto:a@example.org")},
        {WebExportSettings::WebAddress, QStringLiteral("example.org"), QStringLiteral("example.org")},
    };
    for (const auto &c : cases) {
        WebExportSettings settings;
        settings.setCustomLinkType(c.type);
        settings.setCustomLinkUrl(c.typed);
        settings.applyMailRule();
        // The second call must find the scheme already there and add nothing.
        settings.applyMailRule();
        EXPECT_EQ(settings.customLinkUrl(), c.exported);
    }
}

TEST(WebExportSettings, RestoredSettingsFollowTheLayoutTheyAreLoadedFor)
{
    QTemporaryDir folder;
    UserSettings stored(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);

    WebExportSettings saved({12, 0});
    saved.setExportRangeStyle(WebExportSettings::PageRange);
    saved.setExportRangeEnd(8);
    saved.setExportRangeStart(6);
    saved.setFooterText(QStringLiteral("Füße"));
    saved.setGraphicsFormat(WebExportSettings::Jpeg);
    saved.saveToUserSettings(stored);
    WebExportSettings range({24, 3});
    range.loadFromUserSettings(stored);
    // A chosen page range is restored as saved, although the new layout is longer and stands on
    // another page.
    EXPECT_EQ(range.dictionary(), saved.dictionary());

    saved.setExportRangeStyle(WebExportSettings::AllPages);
    saved.saveToUserSettings(stored);
    WebExportSettings all({24, 3});
    all.loadFromUserSettings(stored);
    // All pages means all pages of the new layout: the end becomes 24 - 1 = 23, not the 11 it had
    // when saved.
    EXPECT_EQ(rangeOf(all), (Range{0, 23, false, true}));

    // Values of the wrong kind are left at what they were.
    stored.setObject(QVariantMap{{QStringLiteral("graphicsFormat"), QStringLiteral("gif")},
                                 {QStringLiteral("footerText"), 12},
                                 {QStringLiteral("exportRangeStyle"), 9}},
                     WebExportSettings::UserSettingsKey);
    WebExportSettings odd({12, 2});
    odd.loadFromUserSettings(stored);
    EXPECT_EQ(odd.dictionary(), WebExportSettings({12, 2}).dictionary());
}
