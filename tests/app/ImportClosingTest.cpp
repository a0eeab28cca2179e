#include "ShellFixture.h"

#include "app/DocumentExchange.h"
#include "exchange/calendars/CredentialStore.h"
#include "exchange/import/ImportControllers.h"
#include "model/Calendar.h"
#include "support/ScriptedCalendarImportPanels.h"
#include "support/StallingFile.h"
#include "support/HostileHttpServer.h"
#include "support/StallingServer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

class ImportClosingTest;

// How long a server that does not answer is given before the import stops
// waiting for it, so that a run that waits for it fails rather than hangs; a
// run that ends in half that is taken not to have waited.
constexpr int StallMilliseconds = 60000;

// An import the user quits in the middle of: its command, what the user
// chooses in its panels and sheets, and when Quit is chosen (none: the
// import's own sheet chooses it).
struct QuitDuringImport
{
    const char *name;
    const char *command;
    std::function<void(ImportClosingTest &)> choose;
    std::optional<int> quitAfterMilliseconds;
};

void PrintTo(const QuitDuringImport &example, std::ostream *out)
{
    *out << example.name;
}

// Two documents, "Year" with unsaved changes and a new one in front, which
// imports; the user quits while the import runs. The window that imports
// closes once its import has ended, which the Quit cancelled; the other
// document asks to be saved; the run ends at once, without waiting for an
// answer that does not come. (A pipe in place of a file no longer
// holds an import: it is refused at once, below.)
class ImportClosingTest : public ShellTest, public ::testing::WithParamInterface<QuitDuringImport>
{
public:
    ImportClosingTest()
    {
        launch({packagePath(QStringLiteral("Year"))});
        year = windows().constFirst();
        year->document().calendar()->setStartDate(CalendarDate(2008, 4, 1));
        EventLoopTurn::finish();
        EXPECT_TRUE(controller().applicationCommands().perform(QStringLiteral("newDocument:")));
        importing = controller().frontmostWindow();
        EXPECT_NE(importing, year);
        hub = delegate->documentExchange().frontHub();
        hub->setCalendarImportPanels(&sheets);
        hub->setCredentialStore(&keyring);
    }

    void quit()
    {
        quitAsked.start();
        controller().applicationCommands().perform(QStringLiteral("terminate:"));
    }

    // A pipe nobody writes to, chosen in the open panel as a file to import.
    void choosePipe(const QString &name)
    {
        stalled.emplace(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(stalled->isMade());
        prompter.answerOpenPanelForFiles(QStringList{stalled->path()});
        // Let go after some seconds, so that a run that waits for the
        // reading fails rather than hangs.
        QTimer::singleShot(5000, &timers, [this] { stalled->letGo(); });
    }

    // The account of a server that answers a byte at a time, in the sheets.
    void useDrippingServer()
    {
        dripping.emplace(QHostAddress(QStringLiteral("127.0.0.1")));
        dripping->answer(QStringLiteral("/.well-known/caldav"), {207, {}, {}, HostileHttpServer::Body::Drip});
        sheets.address = dripping->url().toString();
        sheets.user = QStringLiteral("alice");
        sheets.password = QStringLiteral("secret");
        sheets.timeoutMilliseconds = StallMilliseconds;
    }

    // The account of a server that takes the connection and never answers.
    void useSilentServer()
    {
        server.emplace();
        sheets.address = server->address();
        sheets.user = QStringLiteral("alice");
        sheets.password = QStringLiteral("secret");
        sheets.timeoutMilliseconds = StallMilliseconds;
    }

    CalendarWindow *year = nullptr;
    CalendarWindow *importing = nullptr;
    ImportControllers *hub = nullptr;
    ScriptedCalendarImportPanels sheets;
    MemoryCredentialStore keyring;
    std::optional<StallingFile> stalled;
    std::optional<StallingServer> server;
    std::optional<HostileHttpServer> dripping;
    QObject timers;
    QElapsedTimer quitAsked;
};

const QuitDuringImport QuitsDuringImports[] = {
    {"a calendar server that answers a byte at a time", "importFromCalendarServer:",
     [](ImportClosingTest &test) { test.useDrippingServer(); }, 300},
    {"a calendar server that does not answer", "importFromCalendarServer:",
     [](ImportClosingTest &test) { test.useSilentServer(); }, 300},
    {"Quit before a silent server is asked for its calendars", "importFromCalendarServer:",
     [](ImportClosingTest &test) {
         test.useSilentServer();
         test.sheets.sheetUp = [&test] { test.quit(); };
     },
     std::nullopt},
    {"holidays being made", "importHolidays:",
     [](ImportClosingTest &test) {
         test.sheets.holidaySheet = [&test](QList<HolidayCategory> &categories,
                                            const Calendar &) -> std::optional<qsizetype> {
             // Chosen as the sheet's OK is: the making of the events is
             // under way when Quit comes.
             QTimer::singleShot(0, &test.timers, [&test] { test.quit(); });
             return categories.isEmpty() ? std::nullopt : std::optional<qsizetype>(0);
         };
     },
     std::nullopt},
};

} // namespace

TEST_P(ImportClosingTest, QuitWaitsForTheImportItCancels)
{
    const QuitDuringImport &example = GetParam();
    example.choose(*this);
    QSignalSpy terminated(delegate.get(), &AppDelegate::terminated);
    bool importReturned = false;
    bool closedWhileImporting = false;
    QObject::connect(importing, &CalendarWindow::closed, &timers, [&] { closedWhileImporting = !importReturned; });
    if (example.quitAfterMilliseconds)
        QTimer::singleShot(*example.quitAfterMilliseconds, &timers, [this] { quit(); });
    prompter.answerAlertWithButton(QStringLiteral("Don't Save"));
    ASSERT_TRUE(importing->router().perform(QLatin1String(example.command)));
    importReturned = true;
    ASSERT_TRUE(quitAsked.isValid()) << "Quit came after the import";
    EXPECT_TRUE(QTest::qWaitFor([&terminated] { return terminated.count() == 1; }, 2 * StallMilliseconds));
    EXPECT_LT(quitAsked.elapsed(), StallMilliseconds / 2) << "the run waited for the answer";
    EXPECT_FALSE(closedWhileImporting) << "the window went from under its import";
    EXPECT_TRUE(windows().isEmpty());
    ASSERT_FALSE(prompter.alerts().empty());
    EXPECT_TRUE(prompter.alerts().back().messageText.contains(QStringLiteral("Year")))
        << "the other document asked to be saved";
    EXPECT_EQ(prompter.unansweredCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Imports, ImportClosingTest, ::testing::ValuesIn(QuitsDuringImports),
                         [](const ::testing::TestParamInfo<QuitDuringImport> &info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

// A pipe chosen in place of a calendar or vCard file is refused at once
// with a message, instead of holding the import until someone writes to it;
// nothing is imported.
TEST_F(ImportClosingTest, APipeInPlaceOfAFileIsRefusedAtOnce)
{
    for (const auto &[command, name] : {std::pair{"importFromiCal:", "Pipe.ics"}, std::pair{"importBDaysFromAddrBook:", "Pipe.vcf"}}) {
        SCOPED_TRACE(name);
        choosePipe(QLatin1String(name));
        prompter.answerAlertWithButton(QStringLiteral("OK"));
        const qsizetype events = importing->document().calendar()->allEvents().size();
        QElapsedTimer took;
        took.start();
        ASSERT_TRUE(importing->router().perform(QLatin1String(command)));
        // A cap for a hang (a pipe held open, an exchange run to its own limit), far above the moment it takes.
        EXPECT_LT(took.elapsed(), 10000);
        EXPECT_EQ(importing->document().calendar()->allEvents().size(), events);
        ASSERT_FALSE(prompter.alerts().empty());
        EXPECT_TRUE(prompter.alerts().back().informativeText.contains(QStringLiteral("pipe")))
            << prompter.alerts().back().informativeText.toStdString();
        stalled.reset();
    }
    EXPECT_EQ(prompter.unansweredCount(), 0);
}
