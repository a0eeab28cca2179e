#include "CalendarImportFixture.h"
#include "RadicaleServer.h"

#include "exchange/calendars/BirthdayImportController.h"
#include "exchange/calendars/CredentialStore.h"
#include "exchange/calendars/DavAccount.h"
#include "exchange/calendars/DavSources.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/ModalDialogScript.h"
#include "support/ScriptedCalendarImportPanels.h"
#include "support/StallingServer.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

namespace {

QByteArray calendarObject(const QByteArray &uid, const QByteArray &summary, const QByteArray &day)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//test//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20080101T000000Z\r\nSUMMARY:" + summary + "\r\nDTSTART;VALUE=DATE:" + day +
           "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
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
        made.plainHttpOnLoopback = true;
        passwords.setPassword(made.name(), QString::fromLatin1(RadicaleServer::Password));
        return made;
    }

    // A server with the calendars Work and Home, one event each.
    void fillCalendars(RadicaleServer &server)
    {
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
        importHub->setCalendarImportPanels(&sheets);
        importHub->setCredentialStore(&keyring);
    }

    MemoryCredentialStore passwords;
    ScriptedCalendarImportPanels sheets;
    MemoryCredentialStore keyring;
};

} // namespace

TEST_F(DavImportTest, CalendarsAreListedAndOneIsImported)
{
    RadicaleServer server;
    ASSERT_TRUE(server.isRunning());
    fillCalendars(server);

    QProcess tool;
    const QString passwordFile = writeFile(QStringLiteral("password"), "secret\n");
    tool.start(QStringLiteral(IMPORT_EVENTS_PATH),
               {"--from", "2008-01", "--months", "12", "--caldav", server.address(), "--user", "alice",
                "--password-file", passwordFile, "--plain-http-loopback", "--list"});
    ASSERT_TRUE(tool.waitForFinished(30000));
    const QStringList listed = QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(listed.contains(QStringLiteral("Work")));
    EXPECT_TRUE(listed.contains(QStringLiteral("Home")));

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
    DavAccount wrong = account(server.address());
    passwords.setPassword(wrong.name(), QStringLiteral("guess"));
    const ImportReport refused = importHub->systemCalendarImportController().importFromServer(
        wrong, passwords, {}, ImportedEventWriter::Existing::Copied);
    ASSERT_TRUE(refused.refusal.has_value());
    EXPECT_TRUE(refused.refusal->detail.contains(QStringLiteral("user name or password")));
    EXPECT_TRUE(refused.refusal->localizedDescription.contains(wrong.name()));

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
    const ImportReport report = importHub->birthdayImportController().importFromServer(
        account(server.address(), DavAccount::Kind::AddressBooks), passwords, {});
    EventLoopTurn::finish();
    EXPECT_FALSE(report.refusal.has_value());
    EXPECT_EQ(events(), QStringList{"series\t1\t19700412\t19700412\tJane Doe's Birthday\t"
                                    "RRULE:FREQ=YEARLY;INTERVAL=1;WKST=SU\t\tjane"});
}

TEST_F(DavImportTest, AServerThatNeverAnswersTimesOut)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    DavAccount slow = account(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()));
    slow.timeoutMilliseconds = 500;
    const std::variant<QList<DavCollection>, DavError> listed = DavSources::list(slow, passwords);
    ASSERT_TRUE(std::holds_alternative<DavError>(listed));
    EXPECT_TRUE(std::get<DavError>(listed).detail.contains(QStringLiteral("no answer")));
}

TEST_F(DavImportTest, PlainHttpNeedsTheLoopbackSwitch)
{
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
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate});
    ASSERT_TRUE(openssl.waitForFinished(30000));
    ASSERT_EQ(openssl.exitCode(), 0);
    RadicaleServer server(certificate, key);
    ASSERT_TRUE(server.isRunning());
    fillCalendars(server);

    DavAccount secure = account(server.address());
    secure.plainHttpOnLoopback = false;
    const std::variant<QList<DavCollection>, DavError> untrusted = DavSources::list(secure, passwords);
    EXPECT_TRUE(std::holds_alternative<DavError>(untrusted));

    secure.caFile = certificate;
    const std::variant<QList<DavCollection>, DavError> trusted = DavSources::list(secure, passwords);
    ASSERT_TRUE(std::holds_alternative<QList<DavCollection>>(trusted));
    EXPECT_EQ(std::get<QList<DavCollection>>(trusted).size(), 2);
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
    EXPECT_FALSE(keyring.password(QStringLiteral("alice@") + server.address()).has_value());
    EXPECT_TRUE(events().isEmpty());

    sheets.password = QStringLiteral("secret");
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
    sheets.update = false;
    importHub->importFromCalendarServer();
    EventLoopTurn::finish();
    EXPECT_EQ(events().size(), 2);

    // Nothing ticked: nothing fetched, nothing changed.
    sheets.untick = QStringList{QStringLiteral("Home"), QStringLiteral("Work")};
    importHub->importFromCalendarServer();
    EXPECT_EQ(events().size(), 2);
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
        StallingServer stalling;
        prompter.cancelNextProgressAfter(3);
        QElapsedTimer clock;
        clock.start();
        const ImportReport report = importHub->systemCalendarImportController().importFromServer(
            account(stalling.address()), passwords, {}, ImportedEventWriter::Existing::Updated);
        EXPECT_LT(clock.elapsed(), 10000) << "stopped, not timed out";
        EXPECT_TRUE(report.cancelled);
        EXPECT_FALSE(report.refusal.has_value());
        EXPECT_TRUE(QTest::qWaitFor([&stalling] { return stalling.closed == 1; }, 5000)) << "the request was aborted";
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
        QElapsedTimer clock;
        clock.start();
        importHub->importFromCalendarServer();
        EXPECT_LT(clock.elapsed(), 10000);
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
        const QList<QLineEdit *> fields = account.findChildren<QLineEdit *>();
        ASSERT_EQ(fields.size(), 3);
        fields.at(0)->setText(address);
        fields.at(1)->setText(QStringLiteral("alice"));
        fields.at(2)->setText(QStringLiteral("secret"));
        // The calendars sheet follows, its listing under way on the event
        // loop; Cancel is pressed once the server has been reached.
        auto *waiting = new QTimer;
        QObject::connect(waiting, &QTimer::timeout, [waiting, &stalling, &account] {
            auto *sheet = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!sheet || sheet == &account || stalling.taken == 0)
                return;
            waiting->deleteLater();
            sheet->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
        });
        waiting->start(20);
        account.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    QElapsedTimer clock;
    clock.start();
    importHub->importFromCalendarServer();
    EXPECT_LT(clock.elapsed(), 10000) << "stopped, not timed out";
    EXPECT_TRUE(QTest::qWaitFor([&stalling] { return stalling.closed == 1; }, 5000)) << "the request was aborted";
    EXPECT_TRUE(answers.alerts().isEmpty());
    EXPECT_FALSE(keyring.password(QStringLiteral("alice@") + address).has_value());
    EXPECT_FALSE(importHub->importing());
}
