#include "WebExportFixture.h"

#include "exchange/web/WebExportPanels.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/settings/UserSettings.h"
#include "support/QStringPrinting.h"

#include <QFileInfo>

namespace {

// Answers the export's own sheets as a script says.
class ScriptedWebExportPanels : public WebExportPanels
{
public:
    std::function<bool(WebExportSettings &, const std::function<void()> &openAdvanced)> options;
    std::function<bool(WebExportSettings &, AdvancedPane)> advanced;
    QStringList pageNames;

    bool runOptionsSheet(WebExportSettings &settings, const QStringList &names, const std::function<void()> &openAdvanced,
                         QWidget *) override
    {
        pageNames = names;
        return options(settings, openAdvanced);
    }
    bool runAdvancedOptions(WebExportSettings &settings, AdvancedPane pane, QWidget *) override
    {
        return advanced(settings, pane);
    }
};

class WebExportSequenceTest : public WebExportFixture
{
protected:
    WebExportSequenceTest()
    {
        exporter().setPanels(&panels);
        exporter().setUserSettings(&stored);
    }

    QTemporaryDir settingsFolder;
    UserSettings stored{settingsFolder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    ScriptedWebExportPanels panels;
    ScriptedPrompter script;
    const ScopedPrompter scripted{script};
};

} // namespace

TEST_F(WebExportSequenceTest, CancelledOptionsEndTheSequenceWithNothingWritten)
{
    panels.options = [this](WebExportSettings &, const std::function<void()> &) {
        EXPECT_TRUE(exporter().isInExportingSequence());
        return false;
    };
    exportHub->exportToWebFolder();
    EXPECT_FALSE(exporter().isInExportingSequence());
    EXPECT_TRUE(script.savePanels().empty());
    EXPECT_EQ(filesOnDisk(), QStringList());
    EXPECT_EQ(panels.pageNames.size(), 12);
}

TEST_F(WebExportSequenceTest, AdvancedChoicesAreKeptOnlyOnOkAndOnlyForTheirPane)
{
    panels.options = [](WebExportSettings &settings, const std::function<void()> &openAdvanced) {
        settings.setExportRangeStyle(WebExportSettings::AllPages);
        openAdvanced();
        openAdvanced();
        return true;
    };
    int asked = 0;
    panels.advanced = [&asked](WebExportSettings &settings, WebExportPanels::AdvancedPane pane) {
        EXPECT_EQ(pane, WebExportPanels::AdvancedPane::Graphics);
        settings.setFooterText(asked == 0 ? QStringLiteral("kept") : QStringLiteral("dropped"));
        settings.setCustomLinkType(WebExportSettings::MailAddress);
        settings.setCustomLinkTitle(QStringLiteral("Write"));
        settings.setCustomLinkUrl(QStringLiteral("me@example.org"));
        settings.setVeryBasicHtml(true);
        return asked++ == 0;
    };
    script.answerSavePanel(site(QStringLiteral("index.html")));
    script.answerAlert(AlertAnswer::First);
    exportHub->exportToWebFolder();

    EXPECT_EQ(script.savePanels().front().fileName, QStringLiteral("index.html"));
    ASSERT_EQ(script.alerts().size(), 1u);
    EXPECT_EQ(script.alerts().front().buttons.size(), 3);
    EXPECT_EQ(filesOnDisk(), createdSorted());
    EXPECT_TRUE(page(QStringLiteral("index.html")).contains(QStringLiteral("href=\"mailto:me@example.org\"")));
    // What the export ran with is what the next one starts from.
    const QVariantMap saved = stored.dictionaryForKey(WebExportSettings::UserSettingsKey);
    EXPECT_EQ(saved.value(QStringLiteral("footerText")), QStringLiteral("kept"));
    EXPECT_EQ(saved.value(QStringLiteral("customLinkUrl")), QStringLiteral("mailto:me@example.org"));
    EXPECT_EQ(saved.value(QStringLiteral("veryBasicHtml")), false);
    EXPECT_EQ(saved.value(QStringLiteral("exportRangeStyle")), 1);
    EXPECT_FALSE(exporter().isInExportingSequence());
}

TEST_F(WebExportSequenceTest, TheStatusButtonCancelsAfterTheCurrentPageAndNoIndexIsWritten)
{
    // Two elements: the second one's poll, on the first page, cancels.
    addNote(QStringLiteral("note"));
    addNote(QStringLiteral("another"));
    panels.options = [](WebExportSettings &settings, const std::function<void()> &) {
        settings.setExportRangeStyle(WebExportSettings::AllPages);
        return true;
    };
    script.answerSavePanel(site(QStringLiteral("index.html")));
    script.cancelNextProgressAfter(1);
    exportHub->exportToWebFolder();

    EXPECT_TRUE(script.alerts().empty()) << "no finished sheet";
    EXPECT_FALSE(QFileInfo::exists(site(QStringLiteral("index.html"))));
    const QStringList pages = filesOnDisk().filter(QStringLiteral(".html"));
    EXPECT_EQ(pages, QStringList{QStringLiteral("index_200801.html")});
    EXPECT_EQ(filesOnDisk(), createdSorted());
    EXPECT_TRUE(page(pages.first()).contains(QStringLiteral("</html>")));
    EXPECT_FALSE(exporter().isInExportingSequence());
}

TEST_F(WebExportSequenceTest, WithoutAPageViewNothingIsAsked)
{
    exportHub->setCalendarView(nullptr);
    exportHub->exportToWebFolder();
    exportHub->exportAndPublishToWeb();
    EXPECT_TRUE(script.savePanels().empty());
}
