/*
 * Runs imports from calendar and address book servers from the first request to the events in the
 * document. The servers are a real Radicale, HTTP servers with scripted answers, and sockets that
 * stall or stay silent. A test fills a server, describes it in a DavAccount, puts the password in
 * a store under the account's name, and imports either through a controller or through scripted
 * sheets. Failures come back in the report's refusal and a stop by the user in its cancelled flag;
 * both must leave the events as they were.
 */
#include "CalendarImportFixture.h"
#include "RadicaleServer.h"

#include "exchange/calendars/BirthdayImportController.h"
#include "exchange/calendars/CredentialStore.h"
#include "exchange/calendars/DavAccount.h"
#include "exchange/calendars/DavClient.h"
#include "exchange/calendars/DavSources.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/HeapPeak.h"
#include "support/HostileDavAccount.h"
#include "support/HostileHttpServer.h"
#include "support/ModalDialogScript.h"
#include "support/Polling.h"
#include "support/SanitizerAllowance.h"
#include "support/ScriptedCalendarImportPanels.h"
#include "support/StallingServer.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QTcpServer>

namespace {

// VALUE=DATE makes the event last all day, so its dump line holds plain dates and no times. The
// text serves both as an object stored on a server and as calendar data inside a scripted query
// answer.
QByteArray calendarObject(const QByteArray &uid, const QByteArray &summary, const QByteArray &day)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//test//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20080101T000000Z\r\nSUMMARY:" + summary + "\r\nDTSTART;VALUE=DATE:" + day +
           "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// A server of the test's own: the way to its calendars (the principal at
// "/p/", the home set at "/home/"), then the calendars named, each answering
// its query with `answer` when given one. A calendar's path may lead to
// another server.
void serveCalendars(HostileHttpServer &server, const QList<std::pair<QString, QByteArray>> &calendars,
                    const QByteArray &answer = {})
{
    // Discovery goes from link to link: the first address names the principal, the principal names
    // the home set, and the home set lists the calendars. Each answer must carry the address at
    // which the next one is served.
    server.answer(QStringLiteral("/dav/"),
                  {207, HostileHttpServer::hrefAnswer("current-user-principal", "DAV:", "/p/")});
    server.answer(QStringLiteral("/p/"), {207, HostileHttpServer::hrefAnswer("calendar-home-set",
                                                                             "urn:ietf:params:xml:ns:caldav", "/home/")});
    QByteArray listing = "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
                         "xmlns:c=\"urn:ietf:params:xml:ns:caldav\">";
    // Names and paths go into the XML as they are, so callers must pass none that holds "&" or
    // "<".
    for (const auto &[name, path] : calendars) {
        listing += "<d:response><d:href>" + path + "</d:href><d:propstat><d:prop><d:resourcetype><d:collection/>"
                   "<c:calendar/></d:resourcetype><d:displayname>" + name.toUtf8() +
                   "</d:displayname></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
        // Without an answer a calendar is listed but has nothing behind it here; the caller can
        // then register one for its path, or leave it out when the path leads elsewhere.
        if (!answer.isEmpty())
            server.answer(QString::fromUtf8(path), {207, answer});
    }
    server.answer(QStringLiteral("/home/"), {207, listing + "</d:multistatus>"});
}

// A calendar query's answer: `count` calendar objects of one event each,
// every one padded with a property no import reads to some `padding` bytes.
QByteArray queryAnswer(int count, int padding)
{
    // The padding is a property line of its own, set in just before END:VEVENT, so it adds weight
    // to the object but leaves it a valid event.
    const QByteArray pad = "X-PADDING:" + QByteArray(padding, 'x') + "\r\n";
    QByteArray answer = "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
                        "xmlns:c=\"urn:ietf:params:xml:ns:caldav\">";
    for (int object = 0; object < count; ++object) {
        // Each object in an answer has its own UID. The UIDs start again at 0 in the next answer,
        // so calendars filled from the same answer repeat them.
        const QByteArray uid = "padded-" + QByteArray::number(object);
        answer += "<d:response><d:href>/" + uid + ".ics</d:href><d:propstat><d:prop><c:calendar-data>" +
                  calendarObject(uid, "Padded", "20080301").replace("END:VEVENT", pad + "END:VEVENT") +
                  "</c:calendar-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
    }
    return answer + "</d:multistatus>";
}

class DavImportTest : public CalendarImportFixture
{
protected:
    DavAccount account(const QString &address, DavAccount::Kind kind = DavAccount::Kind::Calendars)
    {
        DavAccount made;
        made.kind = kind;
        made.address = QUrl(address);
        made.user = QString::fromLatin1(RadicaleServer::User);
        // The local server is reached over plain http, which is refused without this switch. Tests
        // of TLS and of the refusal itself turn it off again.
        made.plainHttpOnLoopback = true;
        // Each call stores the right password anew under the account's name. A test that wants a
        // wrong one has to set it after this call, and a later call for the same account puts the
        // right one back.
        passwords.setPassword(made.name(), QString::fromLatin1(RadicaleServer::Password));
        return made;
    }

    // A server with the calendars Work and Home, one event each.
    void fillCalendars(RadicaleServer &server)
    {
        // ASSERT_TRUE leaves only the function it stands in, so a failure here is recorded but
        // does not end the calling test.
        ASSERT_TRUE(server.makeCalendar(QStringLiteral("/alice/work/"), QStringLiteral("Work")));
        ASSERT_TRUE(server.makeCalendar(QStringLiteral("/alice/home/"), QStringLiteral("Home")));
        ASSERT_TRUE(server.put(QStringLiteral("/alice/work/meet.ics"), calendarObject("meet", "Meet", "20080301"),
                               "text/calendar"));
        ASSERT_TRUE(server.put(QStringLiteral("/alice/home/paint.ics"), calendarObject("paint", "Paint", "20080302"),
                               "text/calendar"));
    }

    // The hub's sheets answered by `sheets`, its keyring `keyring`.
    void useSheets()
    {
        // The hub is given pointers to the fixture's own members, so what a test changes on
        // `sheets` later holds for the next import as well.
        importHub->setCalendarImportPanels(&sheets);
        importHub->setCredentialStore(&keyring);
    }

    // The passwords with one for `made`'s user.
    MemoryCredentialStore &passwordFor(const DavAccount &made)
    {
        // Returned by reference, so that the call can stand as an argument of the import and the
        // password is in the store before the import starts.
        passwords.setPassword(made.name(), QStringLiteral("s3cret"));
        return passwords;
    }

    MemoryCredentialStore passwords;
    ScriptedCalendarImportPanels sheets;
    // Kept apart from `passwords` and empty at the start, so a password found here must have come
    // through the sheets.
    MemoryCredentialStore keyring;
};

} // namespace

TEST_F(DavImportTest, CalendarsAreListedAndOneIsImported)
{
    RadicaleServer server;
    ASSERT_TRUE(server.isRunning());
    fillCalendars(server);

    // The command line tool lists the calendars as a process of its own, with its own sign-in, so
    // this part shares nothing with the hub used below.
    QProcess tool;
    const QString passwordFile = writeFile(QStringLiteral("password"), "secret\n");
    tool.start(QStringLiteral(IMPORT_EVENTS_PATH),
               {"--from", "2008-01", "--months", "12", "--caldav", server.address(), "--user", "alice",
                "--password-file", passwordFile, "--plain-http-loopback", "--list"});
    ASSERT_TRUE(tool.waitForFinished(30000));
    const QStringList listed = QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(listed.contains(QStringLiteral("Work")));
    EXPECT_TRUE(listed.contains(QStringLiteral("Home")));

    // Work alone is chosen, so the missing Paint event shows that Home was left out. The last
    // field of the dump line is the object's UID, by which the second import finds the event
    // again.
    const ImportReport report = importHub->systemCalendarImportController().importFromServer(
        account(server.address()), passwords, {QStringLiteral("Work")}, ImportedEventWriter::Existing::Updated);
    EventLoopTurn::finish();
    EXPECT_FALSE(report.refusal.has_value());
    EXPECT_EQ(events(), QStringList{"single\t1\t20080301\t20080301\tMeet\t\t\tmeet"});

    // Again, updating: the same event, no copy.
    const ImportReport again = importHub->systemCalendarImportController().importFromServer(
        account(server.address()), passwords, {QStringLiteral("Work")}, ImportedEventWriter::Existing::Updated);
    EXPECT_EQ(again.updated, 1);
    EXPECT_EQ(events().size(), 1);
}

TEST_F(DavImportTest, AWrongPasswordOrAnUnknownCalendarChangesNothing)
{
    RadicaleServer server;
    ASSERT_TRUE(server.isRunning());
    fillCalendars(server);
    // The wrong password goes in after account() has stored the right one, as the other way round
    // it would be overwritten.
    DavAccount wrong = account(server.address());
    passwords.setPassword(wrong.name(), QStringLiteral("guess"));
    const ImportReport refused = importHub->systemCalendarImportController().importFromServer(
        wrong, passwords, {}, ImportedEventWriter::Existing::Copied);
    ASSERT_TRUE(refused.refusal.has_value());
    EXPECT_TRUE(refused.refusal->detail.contains(QStringLiteral("user name or password")));
    EXPECT_TRUE(refused.refusal->localizedDescription.contains(wrong.name()));

    // One unknown name spoils the whole choice: Work exists, yet nothing of it may come in.
    // account() has put the right password back, so this refusal is not about signing in.
    const ImportReport unknown = importHub->systemCalendarImportController().importFromServer(
        account(server.address()), passwords, {QStringLiteral("Work"), QStringLiteral("Gone")},
        ImportedEventWriter::Existing::Copied);
    EXPECT_TRUE(unknown.refusal.has_value());
    EXPECT_TRUE(events().isEmpty());
}

TEST_F(DavImportTest, BirthdaysComeFromAnAddressBook)
{
    RadicaleServer server;
    ASSERT_TRUE(server.isRunning());
    ASSERT_TRUE(server.makeAddressBook(QStringLiteral("/alice/friends/"), QStringLiteral("Friends")));
    ASSERT_TRUE(server.put(QStringLiteral("/alice/friends/jane.vcf"),
                           "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:jane\r\nN:Doe;Jane;;;\r\nFN:Jane Doe\r\n"
                           "BDAY:1970-04-12\r\nEND:VCARD\r\n",
                           "text/vcard"));
    // An empty choice stands for all the collections the server lists, here the one address book.
    const ImportReport report = importHub->birthdayImportController().importFromServer(
        account(server.address(), DavAccount::Kind::AddressBooks), passwords, {});
    EventLoopTurn::finish();
    EXPECT_FALSE(report.refusal.has_value());
    EXPECT_EQ(events(), QStringList{"series\t1\t19700412\t19700412\tJane Doe's Birthday\t"
                                    "RRULE:FREQ=YEARLY;INTERVAL=1;WKST=SU\t\tjane"});
}

// Listed under the sheet or fetched on the import's worker, a server that
// never answers, or sends a byte now and then, ends at the stated limit.
TEST_F(DavImportTest, AServerThatNeverAnswersTimesOut)
{
    // The socket listens, so connecting succeeds, but nothing ever writes an answer. The limit of
    // 500 ms then shows up in the message as 0.5 s.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    DavAccount slow = account(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()));
    slow.timeoutMilliseconds = 500;
    const std::variant<QList<DavCollection>, DavError> listed = DavSources::list(slow, passwords);
    ASSERT_TRUE(std::holds_alternative<DavError>(listed));
    EXPECT_TRUE(std::get<DavError>(listed).detail.contains(QStringLiteral("no answer within 0.5 s")));

    // From the first request: the worker's loop has its timer from the start.
    HostileHttpServer dripping(QHostAddress::LocalHost);
    ASSERT_TRUE(dripping.isListening());
    // Bytes keep arriving here, so a limit that started again with each byte would not run out.
    // The 1500 ms have to cover the exchange as a whole.
    dripping.answer(QStringLiteral("/dav/"), {207, "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>", {},
                                              HostileHttpServer::Body::Drip, 100});
    const DavAccount account = hostileDavAccount(dripping, 1500);
    QElapsedTimer took;
    took.start();
    const ImportReport report = importHub->systemCalendarImportController().importFromServer(
        account, passwordFor(account), {}, ImportedEventWriter::Existing::Copied);
    ASSERT_TRUE(report.refusal.has_value());
    EXPECT_TRUE(report.refusal->detail.contains(QStringLiteral("no answer within 1.5 s")))
        << report.refusal->detail.toStdString();
    // Just the lower bound is checked: the import must not give up early, while a busy machine may
    // well take longer.
    EXPECT_GE(took.elapsed(), 1500);
}

TEST_F(DavImportTest, PlainHttpNeedsTheLoopbackSwitch)
{
    // Nothing has to listen at this port. The message must speak of https, which shows that the
    // address was turned down for its scheme and not for a failed connection.
    DavAccount plain = account(QStringLiteral("http://127.0.0.1:1/"));
    plain.plainHttpOnLoopback = false;
    const std::variant<QList<DavCollection>, DavError> listed = DavSources::list(plain, passwords);
    ASSERT_TRUE(std::holds_alternative<DavError>(listed));
    EXPECT_TRUE(std::get<DavError>(listed).detail.contains(QStringLiteral("https")));
}

TEST_F(DavImportTest, TlsWorksWithTheAuthorityAndIsRefusedWithout)
{
    const QString certificate = path(QStringLiteral("server.pem"));
    const QString key = path(QStringLiteral("server.key"));
    QProcess openssl;
    openssl.setStandardOutputFile(QProcess::nullDevice());
    openssl.setStandardErrorFile(QProcess::nullDevice());
    // A self-signed certificate is its own authority, so the same file can serve the server and
    // later be the account's caFile. The address stands in subjectAltName because TLS clients
    // match an IP address against that entry.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate});
    ASSERT_TRUE(openssl.waitForFinished(30000));
    ASSERT_EQ(openssl.exitCode(), 0);
    RadicaleServer server(certificate, key);
    ASSERT_TRUE(server.isRunning());
    fillCalendars(server);

    DavAccount secure = account(server.address());
    // With plain http switched off, the listing below can succeed over TLS alone.
    secure.plainHttpOnLoopback = false;
    // The account names no authority yet, so a certificate signed by itself must be turned down.
    // Setting caFile is the one change before the second try, which must then list both calendars.
    const std::variant<QList<DavCollection>, DavError> untrusted = DavSources::list(secure, passwords);
    EXPECT_TRUE(std::holds_alternative<DavError>(untrusted));

    secure.caFile = certificate;
    const std::variant<QList<DavCollection>, DavError> trusted = DavSources::list(secure, passwords);
    ASSERT_TRUE(std::holds_alternative<QList<DavCollection>>(trusted));
    EXPECT_EQ(std::get<QList<DavCollection>>(trusted).size(), 2);
    // Fetched on the import's worker, with the same trust.
    const ImportReport report = importHub->systemCalendarImportController().importFromServer(
        secure, passwords, {QStringLiteral("Work")}, ImportedEventWriter::Existing::Copied);
    EventLoopTurn::finish();
    // The text after << is evaluated when the check fails, so the refusal is read here just when
    // there is one.
    EXPECT_FALSE(report.refusal.has_value()) << report.refusal->detail.toStdString();
    EXPECT_EQ(events(), QStringList{"single\t1\t20080301\t20080301\tMeet\t\t\tmeet"});
}

TEST_F(DavImportTest, TheSheetsChooseTheAccountAndItsCalendarsAndKeepThePasswordItTook)
{
    RadicaleServer server;
    ASSERT_TRUE(server.isRunning());
    fillCalendars(server);
    useSheets();
    sheets.address = server.address();
    sheets.user = QStringLiteral("alice");

    // A wrong password: told, nothing kept, nothing changed.
    sheets.password = QStringLiteral("guess");
    importHub->importFromCalendarServer();
    ASSERT_EQ(answers.alerts().size(), 1);
    EXPECT_TRUE(answers.alerts().first().contains(QStringLiteral("alice@")));
    // The hub files a password under user@address, and does so once the server has accepted it;
    // after a failed sign-in there must be no entry.
    EXPECT_FALSE(keyring.password(QStringLiteral("alice@") + server.address()).has_value());
    EXPECT_TRUE(events().isEmpty());

    sheets.password = QStringLiteral("secret");
    // Both calendars are still listed; unticking Home leaves Work to be fetched, so one event
    // comes in.
    sheets.untick = QStringList{QStringLiteral("Home")};
    importHub->importFromCalendarServer();
    EventLoopTurn::finish();
    EXPECT_EQ(sheets.listedCollections, (QStringList{"Home", "Work"}));
    EXPECT_EQ(events(), QStringList{"single\t1\t20080301\t20080301\tMeet\t\t\tmeet"});
    EXPECT_EQ(keyring.password(QStringLiteral("alice@") + server.address()), QStringLiteral("secret"));
    EXPECT_FALSE(importHub->importing());

    // Again with no password typed: the kept one, the last account filled
    // in, and the event updated; then copied when the user says so.
    sheets.address.clear();
    sheets.user.clear();
    sheets.password.clear();
    importHub->importFromCalendarServer();
    EventLoopTurn::finish();
    EXPECT_EQ(sheets.shownAccounts.last().address.toString(), server.address());
    EXPECT_EQ(sheets.shownAccounts.last().user, QStringLiteral("alice"));
    EXPECT_EQ(events().size(), 1);
    // Same calendar, but now as copies: the count goes from one event to two, although the UID is
    // already known.
    sheets.update = false;
    importHub->importFromCalendarServer();
    EventLoopTurn::finish();
    EXPECT_EQ(events().size(), 2);

    // Nothing ticked: nothing fetched, nothing changed.
    sheets.untick = QStringList{QStringLiteral("Home"), QStringLiteral("Work")};
    importHub->importFromCalendarServer();
    EXPECT_EQ(events().size(), 2);
    // The one alert is still that of the wrong password: neither the imports that worked nor the
    // empty choice added another.
    EXPECT_EQ(answers.alerts().size(), 1);
}

TEST_F(DavImportTest, BirthdaysComeThroughTheSheets)
{
    RadicaleServer server;
    ASSERT_TRUE(server.isRunning());
    ASSERT_TRUE(server.makeAddressBook(QStringLiteral("/alice/friends/"), QStringLiteral("Friends")));
    ASSERT_TRUE(server.put(QStringLiteral("/alice/friends/jane.vcf"),
                           "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:jane\r\nFN:Jane Doe\r\nBDAY:19700412\r\nEND:VCARD\r\n",
                           "text/vcard"));
    useSheets();
    sheets.address = server.address();
    sheets.user = QStringLiteral("alice");
    sheets.password = QStringLiteral("secret");
    importHub->importBirthdaysFromServer();
    EventLoopTurn::finish();
    ASSERT_EQ(events().size(), 1);
    EXPECT_TRUE(events().first().contains(QStringLiteral("Jane Doe")));
}

TEST_F(DavImportTest, CancelStopsTheServerExchangeAndChangesNothing)
{
    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);

    // Fetching, under the status panel.
    {
        // Each half has its own server in its own block, so the counts of connections taken and
        // closed start afresh.
        StallingServer stalling;
        // Once the request has reached the server.
        prompter.cancelNextProgressWhen([&stalling] { return stalling.taken == 1; });
        const ImportReport report = importHub->systemCalendarImportController().importFromServer(
            account(stalling.address()), passwords, {}, ImportedEventWriter::Existing::Updated);
        // Stopped, not timed out: a time-out is a refusal, which is told.
        EXPECT_TRUE(report.cancelled);
        EXPECT_FALSE(report.refusal.has_value());
        // The server learns of the closed connection through the event loop, so the count is
        // waited for, with events handled meanwhile, and not read at once.
        EXPECT_TRUE(Polling::until([&stalling] { return stalling.closed == 1; }, Polling::Events::Handled))
            << "the request was aborted";
        EXPECT_FALSE(importHub->systemCalendarImportController().isInImportSequence());
    }

    // Listing, under the collections sheet.
    {
        StallingServer stalling;
        useSheets();
        sheets.address = stalling.address();
        sheets.user = QStringLiteral("alice");
        sheets.password = QStringLiteral("secret");
        sheets.stopListingAfter = 200;
        importHub->importFromCalendarServer();
        // The listing was stopped before the server accepted the password, so it must not have
        // been kept.
        EXPECT_FALSE(keyring.password(QStringLiteral("alice@") + stalling.address()).has_value());
        EXPECT_FALSE(importHub->importing());
    }
    EXPECT_TRUE(prompter.alerts().empty()) << "a stop is not a failure to tell";
    EXPECT_TRUE(events().isEmpty());
}

TEST_F(DavImportTest, CancelInTheWindowsCalendarSheetStopsItsListing)
{
    StallingServer stalling;
    importHub->setCredentialStore(&keyring);
    const QString address = QStringLiteral("https://127.0.0.1:%1/").arg(QUrl(stalling.address()).port());
    whenModalDialogShown([&](QDialog &account) {
        // The fields are told apart by position alone: address, user and password. The count is
        // checked first, so a field added to the sheet fails here and does not put text into the
        // wrong one.
        const QList<QLineEdit *> fields = account.findChildren<QLineEdit *>();
        ASSERT_EQ(fields.size(), 3);
        fields.at(0)->setText(address);
        fields.at(1)->setText(QStringLiteral("alice"));
        fields.at(2)->setText(QStringLiteral("secret"));
        // The calendars sheet follows, its listing under way on the event
        // loop; Cancel is pressed once the server has been reached.
        auto *waiting = new QTimer;
        // The timer lives on the heap because this handler returns while the next sheet is still
        // to come; a local timer would be gone before it could press Cancel.
        QObject::connect(waiting, &QTimer::timeout, [waiting, &stalling, &account] {
            auto *sheet = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // Early ticks may find no sheet, or still the account sheet, or a server not yet
            // reached. The timer then simply waits for its next tick.
            if (!sheet || sheet == &account || stalling.taken == 0)
                return;
            // This runs inside the timer's own signal, where deleting it at once would pull it
            // from under the call, so it is left to the event loop.
            waiting->deleteLater();
            sheet->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
        });
        // The timer is started before OK is pressed, so it is already running when the calendars
        // sheet opens.
        waiting->start(20);
        account.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    importHub->importFromCalendarServer();
    EXPECT_TRUE(Polling::until([&stalling] { return stalling.closed == 1; }, Polling::Events::Handled))
        << "the request was aborted";
    // Stopped, not timed out: a time-out is told.
    EXPECT_TRUE(answers.alerts().isEmpty());
    EXPECT_FALSE(keyring.password(QStringLiteral("alice@") + address).has_value());
    EXPECT_FALSE(importHub->importing());
}

// An import of many collections reads each object as it arrives and lets
// its text go: eight calendars of 7 MB each come in holding less than half
// of what they weigh. Eight of 40 MB are more than one import takes (64 MiB
// of answers together, as one calendar file): the import ends at that
// bound, asks none after it, says so and changes nothing.
TEST_F(DavImportTest, ManyLargeCollectionsAreReadAsTheyArriveWithinOneImportsBound)
{
    const int calendars = 8;
    QList<std::pair<QString, QByteArray>> named;
    for (int calendar = 0; calendar < calendars; ++calendar)
        named.append({QStringLiteral("Calendar %1").arg(calendar), "/home/c" + QByteArray::number(calendar) + "/"});
    // What one run leaves to judge: its report, the growth of the heap at its peak, and how many
    // calendars were asked for their events.
    struct Imported
    {
        ImportReport report;
        size_t held = 0;
        int queries = 0;
    };
    // Every calendar of a server that answers each query with `answer`.
    const auto importAll = [&](const QByteArray &answer) {
        HostileHttpServer server(QHostAddress::LocalHost);
        serveCalendars(server, named, answer);
        // However long a loaded machine takes to move the answers: the bound
        // this judges is on their size.
        const DavAccount account = hostileDavAccount(server, Polling::HangCapMilliseconds);
        Imported imported;
        // Measuring starts after the server has its answers, so their weight is not counted as the
        // import's.
        const HeapPeak heap;
        imported.report = importHub->systemCalendarImportController().importFromServer(
            account, passwordFor(account), {}, ImportedEventWriter::Existing::Copied);
        imported.held = heap.growth();
        // Discovery also sends requests, but a calendar query is a REPORT, so counting those gives
        // the number of calendars asked.
        for (const HostileHttpServer::Request &request : server.requests())
            imported.queries += request.method == "REPORT" ? 1 : 0;
        EventLoopTurn::finish();
        return imported;
    };

    // 70 objects of 100 KiB are about 6.8 MiB a calendar and 55 MiB for all eight, which stays
    // under the bound of 64 MiB.
    const QByteArray within = queryAnswer(70, 100 * 1024);
    const Imported all = importAll(within);
    EXPECT_FALSE(all.report.refusal.has_value()) << all.report.refusal->detail.toStdString();
    // Eight times 70 makes 560 events. The calendars repeat each other's UIDs, and still every
    // object must come in as an event of its own.
    EXPECT_EQ(all.report.created, calendars * 70);
    // Half the total is the weight of four calendars, so an import that kept all the answers until
    // the end would fail here.
    EXPECT_LT(all.held, size_t(within.size()) * calendars / 2 + SanitizerAllowance::Bytes);
    const QStringList imported = events();

    // Now one calendar is about 39 MiB. The first fits, and the second would bring the total to 78
    // MiB, so the import ends while fetching "Calendar 1", the second by its number from 0, after
    // two queries. The events must still be those of the first run.
    const Imported cut = importAll(queryAnswer(400, 100 * 1024));
    EXPECT_LT(cut.held, size_t(DavClient::LargestExchange));
    ASSERT_TRUE(cut.report.refusal.has_value());
    EXPECT_TRUE(cut.report.refusal->localizedFailureReason.contains(QStringLiteral("fetching \"Calendar 1\"")))
        << cut.report.refusal->localizedFailureReason.toStdString();
    EXPECT_TRUE(cut.report.refusal->detail.contains(
        QStringLiteral("larger than 64 MiB together, more than one import takes: choose fewer at a time")))
        << cut.report.refusal->detail.toStdString();
    EXPECT_EQ(cut.queries, 2) << "a calendar past the bound was asked";
    EXPECT_EQ(events(), imported);
    EXPECT_EQ(answers.alerts().size(), 1);
}

// A calendar the account lists that another server keeps is never asked,
// as the password goes only to the account's server, and the end of the
// import names it so, with the others or alone; "No events were found"
// would tell of a calendar without events.
TEST_F(DavImportTest, ACalendarKeptOnAnotherServerIsNamedAsSuch)
{
    HostileHttpServer own(QHostAddress::LocalHost);
    // Another loopback address makes this a different host to the client, though both servers run
    // in the same process.
    HostileHttpServer other(QHostAddress(QStringLiteral("127.0.0.2")));
    ASSERT_TRUE(own.isListening() && other.isListening());
    // Team's entry in the listing is a full address on the other server, while Work's is a path on
    // this one. No common answer is given, as Work gets its own below.
    serveCalendars(own, {{QStringLiteral("Work"), "/home/work/"},
                         {QStringLiteral("Team"), other.url(QStringLiteral("/home/team/")).toEncoded()}});
    own.answer(QStringLiteral("/home/work/"),
               {207, "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:response>"
                     "<d:href>/home/work/meet.ics</d:href><d:propstat><d:prop><c:calendar-data>" +
                         calendarObject("meet", "Meet", "20080301") +
                         "</c:calendar-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
                         "</d:multistatus>"});
    const DavAccount account = hostileDavAccount(own);
    // The first case chooses nothing by name and so takes all that is listed: Work comes in and
    // Team is reported. The second asks for Team alone, and the event from the first case must
    // stay as it was.
    const struct
    {
        QStringList chosen;
        QStringList imported;
    } cases[] = {
        {{}, {"single\t1\t20080301\t20080301\tMeet\t\t\tmeet"}},
        // Nothing more.
        {{QStringLiteral("Team")}, {"single\t1\t20080301\t20080301\tMeet\t\t\tmeet"}},
    };
    for (const auto &example : cases) {
        SCOPED_TRACE(example.chosen.join(u',').toStdString());
        // The fixture's alerts add up over the cases, so each case looks at how many came since it
        // began.
        const int alertsBefore = int(answers.alerts().size());
        const ImportReport report = importHub->systemCalendarImportController().importFromServer(
            account, passwordFor(account), example.chosen, ImportedEventWriter::Existing::Updated);
        EventLoopTurn::finish();
        EXPECT_FALSE(report.refusal.has_value());
        EXPECT_EQ(report.collectionsElsewhere, QStringList{"Team"});
        EXPECT_EQ(events(), example.imported);
        ASSERT_EQ(answers.alerts().size(), alertsBefore + 1);
        const QString told = answers.alerts().last();
        EXPECT_TRUE(told.contains(QStringLiteral("“Team” was not imported: another server"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("No events were found"))) << told.toStdString();
    }
    // Not even a request without a password may have reached the other server.
    EXPECT_TRUE(other.requests().isEmpty());
}

// A real server with more calendars than one import fetches: all of them
// ticked is refused before any is fetched, with a sentence that says what
// to do; the ones chosen come in, each from its own calendar.
TEST_F(DavImportTest, OneImportFetchesAtMostItsNumberOfCollections)
{
    RadicaleServer server;
    ASSERT_TRUE(server.isRunning());
    QStringList chosen;
    // Counting from 0 up to and including the limit makes one calendar more than an import takes:
    // 101 for the limit of 100 named in the message.
    for (int calendar = 0; calendar <= DavSources::MostCollections; ++calendar) {
        // Three digits make the order of names that of the numbers. Without the zeros "Calendar
        // 100" would sort before "Calendar 25", and the sorted titles below would not match
        // `chosen`.
        const QString name = QStringLiteral("Calendar %1").arg(calendar, 3, 10, QLatin1Char('0'));
        const QString path = QStringLiteral("/alice/c%1/").arg(calendar);
        ASSERT_TRUE(server.makeCalendar(path, name));
        // Calendars 0, 25, 50, 75 and 100 get an event and are chosen later; the others are there
        // just to exceed the limit.
        if (calendar % 25 != 0)
            continue;
        // The event takes its calendar's name as title, so the titles tell which calendars the
        // events came from.
        const QByteArray uid = "e" + QByteArray::number(calendar);
        ASSERT_TRUE(server.put(path + QString::fromLatin1(uid) + QStringLiteral(".ics"),
                               calendarObject(uid, name.toUtf8(), "20080301"), "text/calendar"));
        chosen.append(name);
    }
    // The empty choice means all 101 calendars. Five of them hold events, so an import that
    // fetched some before refusing could leave them behind.
    const ImportReport refused = importHub->systemCalendarImportController().importFromServer(
        account(server.address()), passwords, {}, ImportedEventWriter::Existing::Copied);
    ASSERT_TRUE(refused.refusal.has_value());
    EXPECT_TRUE(refused.refusal->detail.contains(QStringLiteral("one import fetches at most 100: choose fewer")))
        << refused.refusal->detail.toStdString();
    EXPECT_TRUE(events().isEmpty());

    const ImportReport report = importHub->systemCalendarImportController().importFromServer(
        account(server.address()), passwords, chosen, ImportedEventWriter::Existing::Copied);
    EventLoopTurn::finish();
    EXPECT_FALSE(report.refusal.has_value());
    QStringList titles;
    // Field 4 of a dump line is the title. The titles are sorted before comparing, so the order in
    // which the calendars came in does not matter.
    for (const QString &event : events())
        titles.append(event.section(u'\t', 4, 4));
    titles.sort();
    EXPECT_EQ(titles, chosen);
}
