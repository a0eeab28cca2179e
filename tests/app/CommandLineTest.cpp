/*
 * Feeds argument lists to CommandLine::parse() and checks the fields it fills or the error it
 * reports. The program name is put in front of each list, as it is in a real command line, and no
 * application is started.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, ReadsItsOptionsAndDocumentsAndNamesWhatIsWrong)
{
    // When bad is set the other expectations are not looked at, so such cases leave them empty.
    struct Case
    {
        QStringList arguments;
        QStringList documents;
        QString screenshot;
        QString pdf;
        bool version;
        bool bad;
    };
    const QString a = QStringLiteral("a.orvane");
    const QString b = QStringLiteral("b.orvane/calendar.xml");
    // Besides plain use, the cases cover an option without its value, an empty value, an unknown
    // option, and two output options that exclude each other. After a lone -- even a name that
    // begins with dashes is a document.
    const Case cases[] = {
        {{}, {}, {}, {}, false, false},
        {{a, b}, {a, b}, {}, {}, false, false},
        {{QStringLiteral("--screenshot"), QStringLiteral("w.png"), a}, {a}, QStringLiteral("w.png"), {}, false, false},
        {{QStringLiteral("--print-pdf=out.pdf"), a, b}, {a, b}, {}, QStringLiteral("out.pdf"), false, false},
        {{QStringLiteral("--version")}, {}, {}, {}, true, false},
        {{QStringLiteral("--screenshot")}, {}, {}, {}, false, true},
        {{QStringLiteral("--print-pdf"), QString()}, {}, {}, {}, false, true},
        {{QStringLiteral("--colour"), a}, {}, {}, {}, false, true},
        {{QStringLiteral("--screenshot"), QStringLiteral("w.png"), QStringLiteral("--print-pdf"),
          QStringLiteral("o.pdf")},
         {}, {}, {}, false, true},
        {{QStringLiteral("--"), QStringLiteral("--odd name.orvane")}, {QStringLiteral("--odd name.orvane")}, {}, {},
         false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CommandLine line = CommandLine::parse(QStringList{QStringLiteral("orvane")} + c.arguments);
        EXPECT_EQ(!line.error.isEmpty(), c.bad) << line.error.toStdString();
        // After an error the remaining fields carry no promise.
        if (c.bad)
            continue;
        EXPECT_EQ(line.documents, c.documents);
        EXPECT_EQ(line.screenshotPath, c.screenshot);
        EXPECT_EQ(line.printPdfPath, c.pdf);
        EXPECT_EQ(line.showVersion, c.version);
        // Either output path is enough to run without dialogs; documents alone are not.
        EXPECT_EQ(line.runsWithoutDialogs(), !c.screenshot.isEmpty() || !c.pdf.isEmpty());
    }
}

TEST(CommandLine, ChecksForUpdatesAloneWithoutDialogs)
{
    const auto parse = [](const QStringList &arguments) {
        return CommandLine::parse(QStringList{QStringLiteral("orvane")} + arguments);
    };
    const CommandLine check = parse({QStringLiteral("--check-updates")});
    EXPECT_TRUE(check.error.isEmpty());
    EXPECT_TRUE(check.checkUpdates);
    EXPECT_TRUE(check.runsWithoutDialogs());
    // The update check stands alone: a document or another option beside it is an error.
    EXPECT_FALSE(parse({QStringLiteral("--check-updates"), QStringLiteral("a.orvane")}).error.isEmpty());
    EXPECT_FALSE(
        parse({QStringLiteral("--check-updates"), QStringLiteral("--print-pdf"), QStringLiteral("o.pdf")}).error.isEmpty());
    EXPECT_TRUE(CommandLine::usage().contains(QStringLiteral("--check-updates")));
}
