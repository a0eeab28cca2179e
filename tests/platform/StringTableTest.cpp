/*
 * Checks the parser for .strings text and the lookups built on it. The first tests feed
 * StringTable with text and encoded bytes, covering comments, escapes and errors that leave
 * earlier entries usable. The later ones go through localizedString and then parse the compiled-in
 * tables themselves, so a syntax error in one of them fails here.
 */
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringTable.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>

TEST(StringTable, ReadsEntriesCommentsAndEscapes)
{
    // Seven entries are expected, because the comments hold text shaped like entries that must not
    // count. Backslashes are doubled for C++, so the parser sees \U00E9 with a single one.
    const QString text = QStringLiteral(
        "/* A comment\n   over two lines with \"quotes\" = \"x\"; */\n"
        "\"plain\" = \"Plain text\";\n"
        "// a line comment \"ignored\" = \"x\";\n"
        "\"escapes\" = \"say \\\"hi\\\"\\n\\tback\\\\slash \\U00E9\\u263A\";\n"
        "  \"spaced\"   =\n   \"across lines\"  ;  \n"
        "unquoted_key.1 = \"unquoted key\";\n"
        "\"self\";\n"
        "\"key with = and ; inside\" = \"value /* not a comment */\";\n"
        "\"emoji\" = \"\\UD834\\UDD1E\";\n");
    QString error;
    const StringTable table = StringTable::fromText(text, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(table.size(), 7);
    EXPECT_EQ(table.value("plain"), "Plain text");
    EXPECT_EQ(table.value("escapes"), QStringLiteral("say \"hi\"\n\tback\\slash é☺"));
    EXPECT_EQ(table.value("spaced"), "across lines");
    EXPECT_EQ(table.value("unquoted_key.1"), "unquoted key");
    EXPECT_TRUE(table.contains("self"));
    EXPECT_EQ(table.value("self"), "self");
    EXPECT_EQ(table.value("key with = and ; inside"), "value /* not a comment */");
    // The two escapes are the halves of a surrogate pair and must join into one character.
    EXPECT_EQ(table.value("emoji"), QStringLiteral("𝄞"));
    EXPECT_FALSE(table.contains("missing"));
    // A missing key gives itself back, just as the entry "self" does, so only contains() tells the
    // two apart.
    EXPECT_EQ(table.value("missing"), "missing");
}

TEST(StringTable, DecodesUtf16WithByteOrderMark)
{
    // fromData gets nothing but bytes, so the byte order mark is what tells it the encoding.
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray data = encoder.encode(QStringLiteral("\"ü\" = \"Ünïcode\";"));
    EXPECT_EQ(StringTable::fromData(data).value(QStringLiteral("ü")), QStringLiteral("Ünïcode"));
}

TEST(StringTable, SyntaxErrorsNameTheirLineAndKeepEarlierEntries)
{
    struct Case
    {
        const char *text;
        const char *line;
    };
    const Case cases[] = {
        {"\"a\" = \"1\";\n\"b\" = \"2\"\n\"c\" = \"3\";", "line 3"},
        {"\"a\" = \"1\";\n\n\"b\" = \"unclosed;\n", "line 4"},
        {"\"a\" = \"1\";\n/* unclosed comment", "line 2"},
        {"\"a\" = \"1\";\n\"b\" = ;", "line 2"},
        {"\"a\" = \"1\";\n\"b\" = \"\\u12\";", "line 2"},
        {"\"a\" = \"1\";\n\"b\" = \"2\"", "line 2"},
    };
    for (const Case &c : cases) {
        QString error;
        const StringTable table = StringTable::fromText(QString::fromUtf8(c.text), &error);
        EXPECT_TRUE(error.startsWith(QLatin1String(c.line))) << c.text << " -> " << error.toStdString();
        EXPECT_EQ(table.value("a"), "1") << c.text;
        EXPECT_FALSE(table.contains("c")) << c.text;
    }
}

TEST(LocalizedString, LooksUpCompiledInTablesAndFallsBackToTheKey)
{
    EXPECT_EQ(localizedString("ResizeSelectionActionName", "UndoActionStrings"), "Resize");
    EXPECT_EQ(localizedString("NewEventName", "OVStrings"), "New Event");
    EXPECT_TRUE(localizedString("HtmlCSSSizePart", "OVWebExportStrings").contains("width"));
    // An unknown key and an unknown table are treated alike: both give the key.
    EXPECT_EQ(localizedString("NoSuchKey", "OVStrings"), "NoSuchKey");
    EXPECT_EQ(localizedString("NewEventName", "NoSuchTable"), "NewEventName");
}

TEST(LocalizedString, EveryCompiledInTableParsesCleanly)
{
    const QDir folder(QStringLiteral(":/strings"));
    const QStringList names = folder.entryList({QStringLiteral("*.strings")});
    // Without this count, an empty resource folder would let the loop pass with nothing checked.
    EXPECT_GE(names.size(), 3);
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        QString error;
        EXPECT_GT(StringTable::fromData(file.readAll(), &error).size(), 0) << name.toStdString();
        EXPECT_TRUE(error.isEmpty()) << name.toStdString() << ": " << error.toStdString();
    }
}
