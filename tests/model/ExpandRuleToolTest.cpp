#include <QProcess>
#include <gtest/gtest.h>

TEST(ExpandRuleTool, AnswersEveryInputLineAndGoesOnAfterErrors)
{
    QProcess tool;
    tool.start(QStringLiteral(EXPAND_RULE_PATH), {});
    ASSERT_TRUE(tool.waitForStarted());
    tool.write("20070101\t20070115\t20070110\tRRULE:FREQ=DAILY;COUNT=3\n"
               "20070101\t20070115\n"
               "20070101\t20070115\t20070110\tRRULE:FREQ=DAILY;COUNT=1\r\n"
               "20070101\t20070115\t20070110\tRRULE:FREQ=NOFREQ\n"
               "20070101\t20070115\t20070110\tRRULE:FREQ=DAILY\tEXDATE:20070111,20070113\n"
               "20070101\t20070115\t2007011x\tRRULE:FREQ=DAILY\n");
    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished());
    EXPECT_EQ(tool.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n');
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "20070111 20070112");
    EXPECT_TRUE(lines[1].startsWith("error: ")) << lines[1].toStdString();
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "nil");
    EXPECT_EQ(lines[4], "20070112 20070114 20070115");
    EXPECT_TRUE(lines[5].startsWith("error: ")) << lines[5].toStdString();
    EXPECT_EQ(lines[6], "");
}
