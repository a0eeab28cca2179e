/*
 * Checks edits that make a byte value out of an earlier one. between() finds a script and the
 * bytes that must be given along with it, or nothing if that would not be shorter, and apply()
 * plays them back. In a script, start:length copies from the earlier value and a number alone
 * takes that many of the given bytes. The tests go from values to edits and back, then hand
 * apply() scripts that it must refuse.
 */
#include "platform/archive/Archive.h"
#include "platform/store/DataValueEdits.h"
#include "platform/text/AttributedString.h"
#include "platform/text/TextConstants.h"

#include <QColor>
#include <QFont>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Font and colour are the same for each title, so two results differ by their text and what
// depends on it. An encoding that fails has no value to take here.
QByteArray styledTitle(const QString &text)
{
    const QFont font(QStringLiteral("Sans Serif"), 9);
    const AttributedString title(text, {{FontAttributeName, font}, {ForegroundColorAttributeName, QColor(Qt::black)}});
    return Archive::encode(QVariant::fromValue(title)).value();
}

// The seed makes the bytes the same in each run, and another seed gives bytes with nothing in
// common to copy. bounded(256) yields 0 to 255, so all byte values can occur, and the loop fills
// the whole uninitialized array.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

} // namespace

TEST(DataValueEdits, EditsMakeTheValueAgainExactlyAndOnlyWhenShorter)
{
    const QByteArray noise = randomBytes(300, 7);
    struct Case
    {
        const char *name;
        QByteArray earlier;
        QByteArray value;
        bool edited;
    } cases[]{
        {"a title after another", styledTitle(QStringLiteral("Lunch")), styledTitle(QStringLiteral("Dentist")), true},
        {"a title 30 letters longer", styledTitle(QStringLiteral("Lunch")),
         styledTitle(QStringLiteral("Lunch with the regional planning team")), true},
        {"a title with letters beyond Latin-1", styledTitle(QStringLiteral("Tee")), styledTitle(QStringLiteral("Chá 🍵")), true},
        {"bytes changed inside", noise, QByteArray(noise).replace(100, 3, "abcdefgh"), true},
        {"bytes cut from the end", noise, noise.first(250), true},
        {"long values of one byte, one byte apart", QByteArray(60000, 'a'),
         QByteArray(60000, 'a').replace(30000, 1, "b"), true},
        {"nothing alike", noise, randomBytes(300, 8), false},
        {"too short to share", QByteArray("abcdefg"), QByteArray("abcdefg"), false},
    };
    // Made into shared blocks, as a store reading does, each value is the same.
    SharedTextBlocks<QByteArray> blocks;
    for (const Case &test : cases) {
        const std::optional<DataValueEdits::Edits> edits = DataValueEdits::between(test.earlier, test.value);
        ASSERT_EQ(edits.has_value(), test.edited) << test.name;
        if (!edits)
            continue;
        // The given bytes are measured as base64, in which three bytes take four characters, while
        // the script counts as it stands. Edits have to win by that measure.
        EXPECT_LT(edits->script.size() + edits->given.toBase64().size(), test.value.toBase64().size()) << test.name;
        EXPECT_EQ(DataValueEdits::apply(test.earlier, edits->script, edits->given), test.value) << test.name;
        EXPECT_EQ(DataValueEdits::apply(test.earlier, edits->script, edits->given, blocks), test.value) << test.name;
    }
    // The look of a title is copied, only its text given.
    const std::optional<DataValueEdits::Edits> title =
        DataValueEdits::between(styledTitle(QStringLiteral("Lunch")), styledTitle(QStringLiteral("Dentist")));
    ASSERT_TRUE(title);
    // Twelve bytes hold the seven letters of Dentist and little else, so the font and the colour
    // must have been copied. A failure prints the script.
    EXPECT_LE(title->given.size(), 12) << title->script.constData();
}

TEST(DataValueEdits, ScriptsThatMakeNoValueAreRefused)
{
    const QByteArray earlier("0123456789abcdef");
    // A valid script first: 0:4 copies 0123, 2 takes xy, and 10:6 copies abcdef up to the end at
    // 16. The bytes 4 to 9 are left out, since copies may skip ahead.
    EXPECT_EQ(DataValueEdits::apply(earlier, "0:4 2 10:6", "xy"), QByteArray("0123xyabcdef"));
    // Copies must stay within the 16 bytes, have a length and move forward without overlap; the
    // given bytes must be used up exactly; numbers are plain digits parted by one space. So 10:7
    // fails because it would end at 17, and 0:8 4:4 because the second copy starts inside the
    // first.
    struct Case
    {
        const char *name;
        QByteArrayView script;
        QByteArrayView given;
    } cases[]{
        {"empty script", "", ""},
        {"copy past the end", "10:7", ""},
        {"copy going back", "8:4 0:4", ""},
        {"copy overlapping the last", "0:8 4:4", ""},
        {"copy of nothing", "0:0", ""},
        {"more given than taken", "0:4", "xy"},
        {"more taken than given", "3", "xy"},
        {"no number", "0:x", ""},
        {"a sign", "+2", "xy"},
        {"a leading zero", "02", "xy"},
        {"two spaces", "0:4  2", "xy"},
        {"a space at the end", "0:4 ", ""},
        {"a number beyond any size", "0:99999999999999999999", ""},
    };
    for (const Case &test : cases)
        EXPECT_FALSE(DataValueEdits::apply(earlier, test.script, test.given)) << test.name;
}
