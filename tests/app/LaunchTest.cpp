/*
 * Checks how the application starts, makes new documents and ends, judged by the windows left
 * open, the alerts raised and the delegate's terminated signal. The launch setting and the answers
 * to panels and alerts have to be in place before launch() or a command runs, because they are
 * used up during that call and the checks follow straight after it. A test that launches more than
 * once puts a new AppDelegate into the fixture first; a spy made earlier goes on watching the old
 * one.
 */
#include "ShellFixture.h"

#include "model/Calendar.h"
#include "platform/bindings/ValueTransformer.h"

#include <QSignalSpy>

TEST_F(ShellTest, LaunchOpensTheHandedOverDocumentsInOrderOrOneUntitledAsTheSettingSays)
{
    const QString year = packagePath(QStringLiteral("Year"));
    const QString other = packagePath(QStringLiteral("Other"));
    const QString missing = packagePath(QStringLiteral("Missing"));
    struct Case
    {
        const char *what;
        QStringList arguments;
        int launchAction;
        // Compared in order: handing over {other, year} has to give Other before Year, and a path
        // that fails leaves no gap in the list.
        QStringList windows;
        bool templateBrowser;
        QStringList failed;
    };
    const Case cases[] = {
        {"nothing handed over, setting 0: untitled with the templates", {}, 0, {QString()}, true, {}},
        {"nothing handed over, setting 1: a blank untitled document", {}, 1, {QString()}, false, {}},
        {"documents handed over: they open, in order, and no untitled one", {other, year}, 0,
         {QStringLiteral("Other"), QStringLiteral("Year")}, false, {}},
        {"one that does not open: reported, the others still open", {year, missing, other}, 1,
         {QStringLiteral("Year"), QStringLiteral("Other")}, false, {missing}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case launches a delegate of its own, while the prompter and the order object are
        // shared by them all.
        delegate = std::make_unique<AppDelegate>(&order);
        setLaunchAction(c.launchAction);
        // The prompter keeps the alerts of earlier cases, so the growth is what counts: the last
        // case has one missing package and must add exactly one.
        const size_t alertsBefore = prompter.alerts().size();
        if (!c.failed.isEmpty())
            prompter.answerAlert(AlertAnswer::First);
        launch(c.arguments);
        const QList<CalendarWindow *> open = windows();
        EXPECT_EQ(packagesOf(open), c.windows);
        EXPECT_EQ(delegate->failedPaths(), c.failed);
        EXPECT_EQ(prompter.alerts().size() - alertsBefore, size_t(c.failed.size()));
        for (CalendarWindow *window : open) {
            EXPECT_EQ(showsTemplateBrowser(*window), c.templateBrowser);
            EXPECT_FALSE(window->document().undoManager()->canUndo()) << "offering templates is no undo step";
            EXPECT_FALSE(window->document().isDocumentEdited());
        }
        // Goes through the list taken before, since closing changes what windows() returns. No
        // window of this case is then left open when the next delegate is made.
        for (CalendarWindow *window : open)
            window->closeWithoutAsking();
    }
    // The windows bind through converters that launching registered.
    for (const QString &name : {QStringLiteral("UnitsVT"), QStringLiteral("RotationRectifierVT"),
                                QStringLiteral("LayoutPageVT"), QStringLiteral("OnesBasedIndexVT")})
        EXPECT_TRUE(ValueTransformer::valueTransformerForName(name)) << name.toStdString();
}

TEST_F(ShellTest, WithoutAnUntitledDocumentAtLaunchTheUserChoosesOneOrTheRunEnds)
{
    // With setting 2 and nothing handed over, launch() brings up the open panel. The nullopt
    // queued below means that nothing is chosen there: no window opens and the run has ended by
    // the time launch() returns, so the spy must be attached before it.
    setLaunchAction(2);
    QSignalSpy terminated(delegate.get(), &AppDelegate::terminated);
    prompter.answerOpenPanel(std::nullopt);
    launch();
    EXPECT_TRUE(windows().isEmpty());
    ASSERT_EQ(prompter.openPanels().size(), 1u);
    EXPECT_EQ(prompter.openPanels().front().allowedFileTypes, QStringList{QStringLiteral("orvane")});
    EXPECT_EQ(terminated.count(), 1);

    // The setting is still 2. This time a package is chosen in the panel, and it opens with no
    // untitled document beside it.
    delegate = std::make_unique<AppDelegate>(&order);
    prompter.answerOpenPanel(packagePath(QStringLiteral("Year")));
    launch();
    EXPECT_EQ(packagesOf(windows()), QStringList{QStringLiteral("Year")});
}

TEST_F(ShellTest, NewIsBlankTheAlternateNewOffersTemplatesAndTheLastWindowClosedEndsTheRun)
{
    struct Case
    {
        int launchAction;
        bool alternate;
        bool templateBrowser;
    };
    // The setting changes while the outcome does not: plain New is blank with 0 and with 1, and
    // the alternate New offers templates with both.
    const Case cases[] = {{0, false, false}, {1, false, false}, {0, true, true}, {1, true, true}};
    launch();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.launchAction << (c.alternate ? ", alternate New" : ", New"));
        setLaunchAction(c.launchAction);
        const CommandTable &commands = controller().applicationCommands();
        ASSERT_TRUE(commands.perform(c.alternate ? QStringLiteral("alternateNewDocument:") : QStringLiteral("newDocument:")));
        EXPECT_EQ(showsTemplateBrowser(*windows().last()), c.templateBrowser);
    }

    QSignalSpy terminated(delegate.get(), &AppDelegate::terminated);
    // Quitting asks each edited document; cancelling keeps the run going.
    CalendarWindow *edited = windows().first();
    // This is the one window given an edit, so a single queued answer is enough for each Quit
    // below.
    edited->document().calendar()->setStartDate(CalendarDate(2008, 4, 1));
    EventLoopTurn::finish();
    prompter.answerAlertWithButton(QStringLiteral("Cancel"));
    ASSERT_TRUE(controller().applicationCommands().perform(QStringLiteral("terminate:")));
    EXPECT_EQ(terminated.count(), 0);
    EXPECT_TRUE(windows().contains(edited));

    // The cancelled Quit left the edit unsaved, so the same document asks again.
    prompter.answerAlertWithButton(QStringLiteral("Don't Save"));
    ASSERT_TRUE(controller().applicationCommands().perform(QStringLiteral("terminate:")));
    EXPECT_TRUE(windows().isEmpty());
    EXPECT_EQ(terminated.count(), 1);
}

TEST_F(ShellTest, TurningDownTheTemplatesOfTheOnlyDocumentKeepsItBlankAndTheRunGoesOn)
{
    setLaunchAction(0);
    QSignalSpy terminated(delegate.get(), &AppDelegate::terminated);
    launch();
    ASSERT_EQ(windows().size(), 1);
    CalendarWindow *untitled = windows().first();
    ASSERT_TRUE(showsTemplateBrowser(*untitled));
    // Counted before the browser is turned down, to show that cancelling neither adds a layout nor
    // takes one away.
    const int layouts = int(untitled->document().calendar()->layouts().size());
    untitled->document().templateController()->cancelChooseTemplate();
    // Lets queued events run before the checks, so that a window closing late would still be
    // noticed.
    QApplication::processEvents();
    EXPECT_EQ(windows(), QList<CalendarWindow *>{untitled});
    EXPECT_FALSE(showsTemplateBrowser(*untitled));
    EXPECT_EQ(untitled->document().calendar()->layouts().size(), layouts);
    EXPECT_FALSE(untitled->document().isDocumentEdited());
    EXPECT_EQ(terminated.count(), 0);

    // Beside another window, the brand-new document goes with its browser.
    ASSERT_TRUE(controller().applicationCommands().perform(QStringLiteral("alternateNewDocument:")));
    ASSERT_EQ(windows().size(), 2);
    // The same call as for the lone document above, with the opposite result for the window: what
    // decides is whether another one is open.
    windows().last()->document().templateController()->cancelChooseTemplate();
    QApplication::processEvents();
    EXPECT_EQ(windows(), QList<CalendarWindow *>{untitled});
    EXPECT_EQ(terminated.count(), 0);
}
