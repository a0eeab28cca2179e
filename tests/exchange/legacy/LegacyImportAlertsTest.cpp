#include "exchange/legacy/LegacyImportAlerts.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/strings/LocalizedString.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

TEST(LegacyImportAlerts, FewFailedEventsAreListedManyGoToTheLog)
{
    ScriptedPrompter prompter;
    const ScopedPrompter scoped(prompter);
    prompter.answerAlert(AlertAnswer::First);
    prompter.answerAlert(AlertAnswer::First);
    const QString path = QStringLiteral("/old/Family.ov4");

    QStringList ten;
    for (int i = 1; i <= 10; ++i)
        ten.append(QStringLiteral("Event %1").arg(i));
    LegacyImportAlerts::reportFailedEvents({}, path, nullptr);
    {
        const LogCapture log;
        LegacyImportAlerts::reportFailedEvents(ten, path, nullptr);
        EXPECT_TRUE(log.linesContaining("Event 1").isEmpty());
    }
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_TRUE(prompter.alerts().at(0).messageText.contains("Family"));
    EXPECT_TRUE(prompter.alerts().at(0).informativeText.contains("Event 1, Event 2"));
    EXPECT_TRUE(prompter.alerts().at(0).informativeText.contains("Event 10"));

    const LogCapture log;
    LegacyImportAlerts::reportFailedEvents(ten + QStringList{"Event 11"}, path, nullptr);
    ASSERT_EQ(prompter.alerts().size(), 2u);
    EXPECT_EQ(prompter.alerts().at(1).informativeText, ovString("SomeEventsCouldNotBeImportedMsg"));
    ASSERT_EQ(log.linesContaining("Event 11").size(), 1);
    EXPECT_TRUE(log.linesContaining("Event 11").constFirst().contains("Family"));
    EXPECT_TRUE(log.linesContaining("Event 11").constFirst().contains("Event 1, Event 2"));
}

TEST(LegacyImportAlerts, PicturesKeptInTheirOldFormatAreNamed)
{
    ScriptedPrompter prompter;
    const ScopedPrompter scoped(prompter);
    LegacyImportAlerts::reportPictures({}, {}, "/old/Family.ov4", nullptr);
    EXPECT_TRUE(prompter.alerts().empty());

    prompter.answerAlert(AlertAnswer::First);
    LegacyImportAlerts::reportPictures({"Family 2", "Family 5"}, {"Family 3"}, "/old/Family.ov4", nullptr);
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_TRUE(prompter.alerts().at(0).informativeText.contains("Family 2, Family 5"));
    EXPECT_TRUE(prompter.alerts().at(0).informativeText.contains("Family 3"));
}
