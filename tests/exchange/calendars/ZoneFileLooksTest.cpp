#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

namespace {

// A calendar file as a mail program writes one: its own definition of
// Europe/Berlin under Windows' name, times in it, in a zone of the zone
// database and in UTC, one event in five repeating with a date left out.
QByteArray zonedCalendar(int events)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//test//EN\r\n"
                      "BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\nBEGIN:STANDARD\r\n"
                      "DTSTART:16010101T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                      "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10\r\nEND:STANDARD\r\n"
                      "BEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:+0100\r\n"
                      "TZOFFSETTO:+0200\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3\r\n"
                      "END:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
    const QByteArray zones[] = {";TZID=W. Europe Standard Time:", ";TZID=America/New_York:", ":"};
    for (int event = 0; event < events; ++event) {
        const QDate date = QDate(2027, 1, 1).addDays(event % 365);
        const QByteArray day = date.toString(u"yyyyMMdd").toLatin1();
        const QByteArray weekLater = date.addDays(7).toString(u"yyyyMMdd").toLatin1();
        const QByteArray hour = QByteArray::number(10 + event % 12);
        const QByteArray &zone = zones[event % 3];
        const QByteArray utc = event % 3 == 2 ? "Z" : "";
        text += "BEGIN:VEVENT\r\nUID:e" + QByteArray::number(event) + "\r\nSUMMARY:Meeting " +
                QByteArray::number(event) + "\r\nDTSTART" + zone + day + "T" + hour + "0000" + utc + "\r\nDTEND" + zone +
                day + "T" + hour + "3000" + utc + "\r\n" +
                (event % 5 == 0 ? "RRULE:FREQ=WEEKLY;COUNT=20\r\nEXDATE" + zone + weekLater + "T" + hour + "0000" + utc +
                                      "\r\n"
                                : QByteArray()) +
                "END:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

} // namespace

// An import of a calendar file whose times name zones looks at the zone
// files a few times, not once for each time it reads: asked for the local
// time of each instant, the C library looks at the system's zone file
// again every time. Counted by strace, on a computer set to its own zone
// (no TZ: the case where the library looks again) and set to zones of
// either hemisphere; skipped where strace cannot follow the import tool.
TEST(ZoneFileLooks, AnImportLooksAtTheZoneFilesAFewTimes)
{
    constexpr int Events = 3000;
    // Each zone named, its database's list and the system's zone looked at once or twice.
    constexpr int MostLooks = 25;
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is not installed";
    QTemporaryDir folder;
    const QString calendar = folder.filePath(QStringLiteral("zoned.ics"));
    QFile file(calendar);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(zonedCalendar(Events));
    file.close();
    const QString log = folder.filePath(QStringLiteral("calls.txt"));
    for (const std::optional<QString> &zone :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral("Europe/Berlin")),
          std::optional<QString>(QStringLiteral("Australia/Sydney"))}) {
        SCOPED_TRACE(zone ? zone->toStdString() : "the computer's own zone");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("TZ"));
        if (zone)
            environment.insert(QStringLiteral("TZ"), *zone);
        QProcess traced;
        traced.setProcessEnvironment(environment);
        traced.start(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
                              QStringLiteral("trace=%file,%desc"), QStringLiteral("-o"), log,
                              QStringLiteral(IMPORT_EVENTS_PATH), QStringLiteral("--from"), QStringLiteral("2027-01"),
                              QStringLiteral("--months"), QStringLiteral("12"), QStringLiteral("--ics"), calendar});
        ASSERT_TRUE(traced.waitForFinished(600000));
        QFile calls(log);
        if (traced.exitCode() != 0 && (!calls.open(QIODevice::ReadOnly) || calls.size() == 0))
            GTEST_SKIP() << "strace cannot follow the import tool here: "
                         << traced.readAllStandardError().toStdString();
        ASSERT_EQ(traced.exitCode(), 0) << traced.readAllStandardError().toStdString();
        EXPECT_TRUE(traced.readAllStandardOutput().contains("created " + QByteArray::number(Events)));
        if (!calls.isOpen())
            ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
        int looks = 0;
        while (!calls.atEnd()) {
            const QByteArray call = calls.readLine();
            looks += call.contains("/etc/localtime") || call.contains("/zoneinfo");
        }
        EXPECT_LE(looks, MostLooks);
    }
}
