/*
 * Runs the export as a whole, from the call on the export hub through options sheet, save panel,
 * page writing and closing alert, with the user's answers scripted beforehand. The export's own
 * sheets are answered by lambdas a test puts into the panels object, while save panels, alerts and
 * progress go to the scripted prompter, which records them for the checks. Answers must be in
 * place before the hub is called, because the run is over when that call returns. The exporter
 * saves its choices to a store in a temporary folder, where a test can read them back.
 */
#include "WebExportFixture.h"

#include "exchange/web/WebExportPanels.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/settings/UserSettings.h"
#include "support/QStringPrinting.h"

#include <QFileInfo>
#include <QImage>

#include <chrono>

namespace {

// Answers the export's own sheets as a script says.
class ScriptedWebExportPanels : public WebExportPanels
{
public:
    // A test that reaches a sheet must set its function first: calling an empty std::function
    // throws std::bad_function_call.
    std::function<bool(WebExportSettings &, const std::function<void()> &openAdvanced)> options;
    std::function<bool(WebExportSettings &, AdvancedPane)> advanced;
    QStringList pageNames;

    bool runOptionsSheet(WebExportSettings &settings, const QStringList &names, const std::function<void()> &openAdvanced,
                         QWidget *) override
    {
        // Recorded before the script answers, so the names can be checked even when the answer is
        // Cancel.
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

    // The order of these members matters. The folder must exist before the store takes its path
    // from it, and the prompter before the scope that refers to it; destruction runs in reverse,
    // so the scope ends first.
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
        // Checked from inside the sheet, since the flag must already be up while the user is still
        // choosing and down again after Cancel.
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
        // Opens the pane twice within one run of the options sheet: the first visit ends with OK,
        // the second with Cancel.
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
        // This choice does not belong to the Graphics pane, so it must be lost even on the visit
        // that ends with OK; the saved value is expected to be false.
        settings.setVeryBasicHtml(true);
        // Compares the count before raising it: 0 gives true on the first visit, 1 gives false on
        // the second, so "kept" survives and "dropped" does not.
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
    // Typed without a scheme, the address is stored with the one the export gave it.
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
    // A cancelled run must still account for what it wrote: the exporter's list matches the files
    // left on disk.
    EXPECT_EQ(filesOnDisk(), createdSorted());
    EXPECT_TRUE(page(pages.first()).contains(QStringLiteral("</html>")));
    EXPECT_FALSE(exporter().isInExportingSequence());
}

// After the pages, the panel waits for the pictures being made smaller and
// says so; it never goes back to the words of a run that has not begun.
TEST_F(WebExportSequenceTest, ThePanelSaysWhatTheWaitForSmallerPicturesIs)
{
    addNote(QStringLiteral("note"));
    // The path climbs out of the site folder, so this picture does not mix with the files the
    // export writes.
    const QString smaller = site(QStringLiteral("../smaller.png"));
    QImage(8, 8, QImage::Format_ARGB32).save(smaller);
    // Environment values belong to the whole process, so they are set before the export and
    // cleared after it to keep them from reaching later tests.
    qputenv("FAKE_CRUSH_MODE", "copy");
    qputenv("FAKE_CRUSH_RESULT", smaller.toUtf8());
    qputenv("FAKE_CRUSH_SECONDS", "0.3");
    exporter().setShrinking({QStringLiteral(FAKE_PNGCRUSH_PATH), std::chrono::seconds(20), 1});
    panels.options = [](WebExportSettings &settings, const std::function<void()> &) {
        settings.setExportRangeStyle(WebExportSettings::PageRange);
        settings.setExportRangeEnd(1);
        settings.setExportRangeStart(0);
        settings.setRenderGraphically(WebExportSettings::ElementsAsPictures);
        return true;
    };
    script.answerSavePanel(site(QStringLiteral("index.html")));
    script.answerAlert(AlertAnswer::First);
    exportHub->exportToWebFolder();
    for (const char *name : {"FAKE_CRUSH_MODE", "FAKE_CRUSH_RESULT", "FAKE_CRUSH_SECONDS"})
        qunsetenv(name);

    ASSERT_EQ(script.progressPanels().size(), 1u);
    QStringList messages = script.progressPanels().front().messages;
    // Keeps the first appearance of each message in order. A message outside the expected four
    // would remain in the list and fail the comparison.
    messages.removeDuplicates();
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Exporting “January 2008”…"), QStringLiteral("Exporting “February 2008”…"),
                                     QStringLiteral("Making the pictures smaller…"), QStringLiteral("The web pages are ready.")}))
        << messages.join(u'|').toStdString();
}

// No sheet function is set here, so reaching the options sheet would throw instead of passing
// unnoticed.
TEST_F(WebExportSequenceTest, WithoutAPageViewNothingIsAsked)
{
    exportHub->setCalendarView(nullptr);
    exportHub->exportToWebFolder();
    exportHub->exportAndPublishToWeb();
    EXPECT_TRUE(script.savePanels().empty());
}
