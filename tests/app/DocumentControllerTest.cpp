/*
 * Opens, saves and closes document packages through a launched application and checks which
 * windows, alerts, errors and recent entries result. Questions to the user go to a prompter whose
 * answers are queued before the action that asks. The tests share the fixture's Year and Other
 * packages, and within a test the steps build on the windows left by earlier ones.
 */
#include "ShellFixture.h"

#include "app/RecentDocuments.h"
#include "document/DocumentConstants.h"
#include "document/DocumentSnapshot.h"
#include "support/PackageFiles.h"

#include <QFile>

namespace {

// The filter accepts every entity, so two equal snapshots mean that no kind of object was left out
// of the comparison.
std::map<QString, std::string> everything(CalendarDocument &document)
{
    return documentSnapshot(document, [](const ManagedObjectContext &, const EntityDescription &) { return true; });
}

} // namespace

TEST_F(ShellTest, OpeningRules)
{
    launch();
    // Starts from copies of the two files of a good package, so that it is still recognized as
    // one. The store is then cut off in the middle of a tag, which makes the reading fail and not
    // the finding.
    QDir(folder.path()).mkpath(QStringLiteral("Damaged.orvane"));
    for (const QString &file : {DocumentStoreFileName, DocumentSettingsFileName})
        QFile::copy(QDir(packagePath(QStringLiteral("Year"))).filePath(file),
                    QDir(packagePath(QStringLiteral("Damaged"))).filePath(file));
    {
        QFile store(QDir(packagePath(QStringLiteral("Damaged"))).filePath(DocumentStoreFileName));
        ASSERT_TRUE(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
        store.write("<?xml version=\"1.0\"?><store><object entity=");
    }
    // Kept to show later that a failed opening changes nothing in the package.
    const std::map<QString, QByteArray> damagedBefore = filesIn(packagePath(QStringLiteral("Damaged")));
    // An empty folder with a package's name. That the case expects an alert and no read error
    // shows that the trash is noticed before the contents are read.
    QDir(dataFolders.home()).mkpath(QStringLiteral("Trash/files/Thrown.orvane"));
    QFile::link(packagePath(QStringLiteral("Year")), packagePath(QStringLiteral("Shortcut")));

    struct Case
    {
        const char *what;
        QString path;
        // The documents open afterwards.
        QStringList open;
        std::optional<DocumentErrorCode> error;
        int alerts;
    };
    // The cases run in this order in one application, so each list of open documents includes what
    // the earlier cases opened. Year takes the place of the untitled document, Other joins it, and
    // the last three add nothing.
    const Case cases[] = {
        {"a package, in place of the blank untitled document", packagePath(QStringLiteral("Year")),
         {QStringLiteral("Year")}, std::nullopt, 0},
        {"the same package again, with a trailing slash", packagePath(QStringLiteral("Year")) + QLatin1Char('/'),
         {QStringLiteral("Year")}, std::nullopt, 0},
        {"through a link to it", packagePath(QStringLiteral("Shortcut")), {QStringLiteral("Year")}, std::nullopt, 0},
        {"another package by its store file",
         QDir(packagePath(QStringLiteral("Other"))).filePath(DocumentStoreFileName),
         {QStringLiteral("Year"), QStringLiteral("Other")}, std::nullopt, 0},
        {"a package in the trash", dataFolders.home() + QStringLiteral("/Trash/files/Thrown.orvane"),
         {QStringLiteral("Year"), QStringLiteral("Other")}, std::nullopt, 1},
        {"a damaged package", packagePath(QStringLiteral("Damaged")), {QStringLiteral("Year"), QStringLiteral("Other")},
         DocumentErrorCode::DocumentRead, 0},
        {"a folder that is no package", folder.path(), {QStringLiteral("Year"), QStringLiteral("Other")},
         DocumentErrorCode::DocumentRead, 0},
    };
    ASSERT_EQ(windows().size(), 1u) << "launched with a blank untitled document";
    CalendarWindow *year = nullptr;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const size_t alertsBefore = prompter.alerts().size();
        // Queued before the call because the alert is raised and answered while the document is
        // being opened.
        if (c.alerts)
            prompter.answerAlert(AlertAnswer::First);
        const CalendarDocumentController::OpenOutcome outcome = controller().openDocumentWithContentsOfPath(c.path);
        EXPECT_EQ(packagesOf(windows()), c.open);
        EXPECT_EQ(outcome.error.has_value(), c.error.has_value());
        if (c.error && outcome.error) {
            EXPECT_EQ(outcome.error->code, *c.error);
            EXPECT_EQ(outcome.window, nullptr);
        }
        EXPECT_EQ(prompter.alerts().size() - alertsBefore, size_t(c.alerts));
        // The first case records Year's window. The trailing slash and the link must then give the
        // same window, as a second one with the same name would pass the comparison of names.
        if (outcome.window && packagesOf({outcome.window}) == QStringList{QStringLiteral("Year")}) {
            if (year) {
                EXPECT_EQ(outcome.window, year) << "no second copy: the open one comes forward";
            }
            year = outcome.window;
        }
    }
    // The last alert is the one from the trash, as the two cases after it raise none.
    EXPECT_EQ(prompter.alerts().back().messageText, QStringLiteral("“Thrown” is in the Trash."));
    EXPECT_EQ(filesIn(packagePath(QStringLiteral("Damaged"))), damagedBefore) << "nothing written into it";
    // The newest comes first. Opening Year three times, once through the link, leaves a single
    // entry under its canonical path, and the openings that failed or were refused leave none.
    EXPECT_EQ(controller().recentDocuments().paths(),
              (QStringList{QFileInfo(packagePath(QStringLiteral("Other"))).canonicalFilePath(),
                           QFileInfo(packagePath(QStringLiteral("Year"))).canonicalFilePath()}));
}

TEST_F(ShellTest, OnlyALoneBlankUneditedUntitledDocumentGivesWay)
{
    struct Case
    {
        const char *what;
        bool editUntitled;
        bool secondUntitled;
        qsizetype windowsAfter;
    };
    // Counts are taken after opening Year: 1 when it replaces the untitled window, 2 when that one
    // stays, and 3 when two untitled windows stay beside it.
    const Case cases[] = {
        {"lone, blank and unedited: replaced", false, false, 1},
        {"edited: stays", true, false, 2},
        {"one of two: stays", false, true, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new delegate for each case, so that launch() again begins with one blank untitled
        // document.
        delegate = std::make_unique<AppDelegate>(&order);
        launch();
        if (c.editUntitled) {
            windows().first()->document().calendar()->setStartDate(CalendarDate(2008, 3, 1));
            EventLoopTurn::finish();
        }
        if (c.secondUntitled)
            controller().newDocument();
        controller().openDocumentWithContentsOfPath(packagePath(QStringLiteral("Year")));
        EXPECT_EQ(windows().size(), c.windowsAfter);
        EXPECT_TRUE(packagesOf(windows()).contains(QStringLiteral("Year")));
        // A window left open here would be counted in the next case.
        for (CalendarWindow *window : windows())
            window->closeWithoutAsking();
    }
}

TEST_F(ShellTest, NewEditSaveAsCloseAndOpenRecentGiveBackEqualValues)
{
    launch();
    controller().newDocument();
    // Launching has already opened an untitled document, so the one just made is the last in the
    // list.
    CalendarWindow *window = windows().last();
    CalendarDocument &document = window->document();
    document.newCalendarEventForDate(CalendarDate(2008, 5, 6), QStringLiteral("Harvest"), MoreToCome::Yes, {});
    // Not the first page, so that finding it again after reopening shows that the page was stored.
    document.currentLayout()->setCurrentPage(4);
    EventLoopTurn::finish();
    ASSERT_TRUE(document.isDocumentEdited());

    const QString path = packagePath(QStringLiteral("Harvest"));
    prompter.answerSavePanel(path);
    ASSERT_TRUE(window->router().perform(QStringLiteral("saveDocumentAs:")));
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Harvest[*]"));
    // Taken after saving and before closing, because the document goes away with its window and
    // the reference must not be used after that.
    const std::map<QString, std::string> saved = everything(document);
    ASSERT_TRUE(window->router().perform(QStringLiteral("performClose:")));
    EXPECT_EQ(prompter.unansweredCount(), 0) << "saved: no question on closing";

    const QStringList recent = controller().recentDocuments().paths();
    ASSERT_FALSE(recent.isEmpty());
    EXPECT_EQ(QFileInfo(recent.first()).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
    // Opens by the path from the recent list and not the one saved to, so the stored entry itself
    // has to lead back to the package.
    controller().openDocumentShowingErrors(recent.first());
    CalendarWindow *reopened = windows().last();
    ASSERT_EQ(packagesOf({reopened}), QStringList{QStringLiteral("Harvest")});
    EXPECT_EQ(everything(reopened->document()), saved);
    EXPECT_EQ(reopened->document().currentLayout()->currentPage(), 4);
    EXPECT_FALSE(reopened->document().isDocumentEdited());
    EXPECT_FALSE(reopened->document().undoManager()->canUndo()) << "opening leaves an empty undo stack";
}
