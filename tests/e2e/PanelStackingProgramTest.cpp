#include "MonthGridPackage.h"
#include "ScreenPicture.h"
#include "WindowProperties.h"

namespace {

// Another program's window on the display, stopped by its process id.
class OtherProgram
{
public:
    explicit OtherProgram(const QString &display)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        m_program.setProcessEnvironment(environment);
        m_program.start(QStringLiteral(XMESSAGE_PROGRAM),
                        {QStringLiteral("-name"), QStringLiteral("Other"), QStringLiteral("Another program")});
        m_program.waitForStarted(Polling::HangCapMilliseconds);
    }
    ~OtherProgram()
    {
        m_program.kill();
        m_program.waitForFinished(5000);
    }
    OtherProgram(const OtherProgram &) = delete;
    OtherProgram &operator=(const OtherProgram &) = delete;

private:
    QProcess m_program;
};

// Two calendars under a window manager, their panel and, once shown, the
// picture browser.
class FloatingWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.isRunning());
        session.start({monthGridPackage(session, QStringLiteral("Year")), monthGridPackage(session, QStringLiteral("Other"))},
                      display.name());
        year = tool.waitForWindow(QStringLiteral("^Year"));
        other = tool.waitForWindow(QStringLiteral("^Other"));
        panel = tool.waitForWindow(QStringLiteral("^Calendar"));
        ASSERT_FALSE(year.isEmpty());
        ASSERT_FALSE(other.isEmpty());
        ASSERT_FALSE(panel.isEmpty());
        // The first run's welcome note comes up beside the windows first.
        ASSERT_TRUE(firstRunWindowShown(tool));
    }

    // Whether the window stands above both document windows.
    ::testing::AssertionResult aboveTheDocuments(const QString &window, const char *what)
    {
        // The window manager restacks as it gets to it.
        QStringList stack;
        if (Polling::until([&] {
                stack = windowsBottomToTop(display.name());
                return stack.indexOf(window) > stack.indexOf(year) && stack.indexOf(window) > stack.indexOf(other);
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << ": " << window.toStdString() << " under the documents "
                                             << year.toStdString() << " and " << other.toStdString() << " in "
                                             << stack.join(QLatin1Char(' ')).toStdString();
    }

    // As a user brings a document window forward that another covers.
    void clickThePage(const QString &document)
    {
        tool.raise(document);
        const QSize size = tool.windowSize(document);
        tool.click(document, size.width() / 4, size.height() / 2);
        EXPECT_TRUE(tool.caughtUp(document));
    }

    // View > Show (or Hide) Picture Browser, the menu's last item.
    void togglePictureBrowser(const QString &document)
    {
        tool.focus(document);
        tool.key(QStringLiteral("alt+v"));
        tool.key(QStringLiteral("Up"));
        tool.key(QStringLiteral("Return"));
    }

    const FramedDisplay display{WindowFraming::ByWindowManager};
    ProgramSession session;
    const XDoTool tool{display.name()};
    QString year;
    QString other;
    QString panel;
};

} // namespace

// The panel stands on the document window the user works in, above every
// document window: at launch, after clicks on either page, after the print
// sheet and after the quit question turned down. Another program's window
// comes over it.
TEST_F(FloatingWindows, ThePanelStaysAboveEveryDocumentWindowAndBelowOtherPrograms)
{
    EXPECT_TRUE(aboveTheDocuments(panel, "at launch"));
    for (const QString &document : {year, other, year}) {
        clickThePage(document);
        EXPECT_TRUE(aboveTheDocuments(panel, "after a click on a page"));
        EXPECT_EQ(transientParentOf(display.name(), panel).toStdString(), document.toStdString());
    }

    tool.focus(year);
    tool.key(QStringLiteral("ctrl+p"));
    ASSERT_FALSE(tool.waitForWindow(QStringLiteral("^Print")).isEmpty());
    tool.key(QStringLiteral("Escape"));
    EXPECT_TRUE(aboveTheDocuments(panel, "after the print sheet"));

    // A text box: the calendar has changes to save, and quitting asks.
    tool.key(QStringLiteral("ctrl+alt+t"));
    ASSERT_FALSE(tool.waitForWindow(QStringLiteral("^Year\\*")).isEmpty());
    const QStringList notes = tool.windows(QStringLiteral("^Orvane$"));
    tool.key(QStringLiteral("ctrl+q"));
    const QString question = tool.waitForWindowBesides(QStringLiteral("^Orvane$"), notes);
    ASSERT_FALSE(question.isEmpty());
    tool.focus(question);
    tool.key(QStringLiteral("Escape"));
    EXPECT_TRUE(aboveTheDocuments(panel, "after the quit question"));

    const OtherProgram another(display.name());
    const QString message = tool.waitForWindow(QStringLiteral("^Other$"));
    ASSERT_FALSE(message.isEmpty());
    tool.raise(message);
    QStringList stack;
    EXPECT_TRUE(Polling::until([&] {
        stack = windowsBottomToTop(display.name());
        return stack.indexOf(message) > stack.indexOf(panel);
    })) << "another program's window comes over the panel: " << stack.join(u' ').toStdString();
}

// The picture browser stands on the active document window like the panel,
// also after the page changes, and comes back where it was and as large.
TEST_F(FloatingWindows, ThePictureBrowserStaysAboveTheDocumentsAndKeepsItsPlace)
{
    togglePictureBrowser(year);
    const QString browser = tool.waitForWindow(QStringLiteral("^Pictures"));
    ASSERT_FALSE(browser.isEmpty());
    EXPECT_TRUE(aboveTheDocuments(browser, "shown"));
    EXPECT_EQ(transientParentOf(display.name(), browser).toStdString(), year.toStdString());
    for (int page = 0; page < 2; ++page) {
        tool.focus(year);
        tool.key(QStringLiteral("ctrl+Next"));
        EXPECT_TRUE(tool.caughtUp(year));
        EXPECT_TRUE(aboveTheDocuments(browser, "after a page change"));
        EXPECT_TRUE(aboveTheDocuments(panel, "after a page change"));
    }
    clickThePage(other);
    EXPECT_TRUE(aboveTheDocuments(browser, "after a click on the other page"));

    tool.moveWindow(browser, QPoint(420, 300));
    tool.resizeWindow(browser, QSize(380, 460));
    ASSERT_TRUE(tool.caughtUp(browser)) << "the browser has seen where it was put";
    const QRect placed = tool.windowGeometry(browser);
    togglePictureBrowser(other);
    ASSERT_TRUE(Polling::until([&] { return !tool.hasWindow(QStringLiteral("^Pictures")); })) << "hidden";
    togglePictureBrowser(other);
    const QString shownAgain = tool.waitForWindow(QStringLiteral("^Pictures"));
    ASSERT_FALSE(shownAgain.isEmpty());
    // Placed once the program and the window manager are done with it.
    QRect again;
    Polling::until([&] {
        again = tool.windowGeometry(shownAgain);
        return again == placed;
    });
    EXPECT_EQ(again.topLeft(), placed.topLeft()) << again.x() << "," << again.y();
    EXPECT_EQ(again.size(), placed.size()) << again.width() << "x" << again.height();
    EXPECT_TRUE(aboveTheDocuments(shownAgain, "shown again"));
}

// The colour and font panels of the Format menu are floating panels of the
// document window the user works in, like the inspector panels: they stand
// on it, above every document window, after clicks on either page.
TEST_F(FloatingWindows, TheColourAndFontPanelsStayAboveTheDocumentsLikeThePanels)
{
    tool.focus(year);
    tool.key(QStringLiteral("ctrl+shift+c"));
    const QString colours = tool.waitForWindow(QStringLiteral("^Select Colou?r$"));
    ASSERT_FALSE(colours.isEmpty());
    tool.focus(year);
    tool.key(QStringLiteral("ctrl+shift+f"));
    const QString fonts = tool.waitForWindow(QStringLiteral("^Select Font$"));
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString &document : {other, year, other}) {
        clickThePage(document);
        for (const auto &[window, name] : {std::pair{colours, "the colour panel"}, std::pair{fonts, "the font panel"}}) {
            EXPECT_TRUE(aboveTheDocuments(window, name));
            EXPECT_TRUE(Polling::until([&, window = window] {
                return transientParentOf(display.name(), window) == document;
            })) << name << " stands on the document clicked";
        }
    }
}
