/*
 * Checks that safeFileNameComponent turns hostile or overlong names into a single path component.
 * A table of names is cleaned and joined to a folder, to see that each result lies directly inside
 * it; a second test looks at where the length limit cuts.
 */
#include "platform/files/SafeFileName.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString Fallback = QStringLiteral("Picture");

struct HostileName
{
    const char *label;
    QString given;
    QString expected;
};

} // namespace

TEST(SafeFileNameTest, HostileNamesBecomeOneComponentInsideTheFolder)
{
    const QString longName(500, QLatin1Char('x'));
    const QString longWide(150, QChar(0x00E9)); // two UTF-8 bytes each
    // Separators become underscores, and leading dots and blanks go: ../x amounts to .._x and then
    // _x. Control characters vanish without a substitute, dots inside a name stay, and a name with
    // nothing left gives the fallback.
    const HostileName cases[] = {
        {"parent path", QStringLiteral("../x"), QStringLiteral("_x")},
        {"deep parent path", QStringLiteral("../../etc/passwd"), QStringLiteral("_.._etc_passwd")},
        {"slash", QStringLiteral("a/b"), QStringLiteral("a_b")},
        {"backslash", QStringLiteral("a\\b"), QStringLiteral("a_b")},
        {"absolute", QStringLiteral("/tmp/evil"), QStringLiteral("_tmp_evil")},
        {"dot", QStringLiteral("."), Fallback},
        {"dot dot", QStringLiteral(".."), Fallback},
        {"hidden", QStringLiteral(".hidden"), QStringLiteral("hidden")},
        {"blank then dots", QStringLiteral("  ..x "), QStringLiteral("x")},
        {"control characters", QStringLiteral("a\nb\tc\x01\x7f") + QChar(0x85), QStringLiteral("abc")},
        {"NUL", QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b"), QStringLiteral("ab")},
        {"empty", QString(), Fallback},
        {"blanks only", QStringLiteral("   "), Fallback},
        {"ordinary", QStringLiteral("Beach 2.tiff"), QStringLiteral("Beach 2.tiff")},
        {"inner dots kept", QStringLiteral("a..b"), QStringLiteral("a..b")},
        {"very long", longName, QString(SafeFileNameMaxBytes, QLatin1Char('x'))},
        {"very long, two-byte characters", longWide, QString(SafeFileNameMaxBytes / 2, QChar(0x00E9))},
    };
    const QDir folder(QStringLiteral("/pictures"));
    for (const HostileName &c : cases) {
        SCOPED_TRACE(c.label);
        const QString cleaned = safeFileNameComponent(c.given, Fallback);
        EXPECT_EQ(cleaned, c.expected);
        EXPECT_LE(cleaned.toUtf8().size(), SafeFileNameMaxBytes);
        // cleanPath works on the text alone, so /pictures need not exist. A name that still
        // climbed would show: /pictures/../x becomes /x, whose folder is / and not /pictures.
        const QString path = QDir::cleanPath(folder.filePath(cleaned));
        EXPECT_EQ(QFileInfo(path).dir().path(), folder.path());
        EXPECT_EQ(QFileInfo(path).fileName(), cleaned);
    }
}

TEST(SafeFileNameTest, LengthBoundNeverSplitsACharacter)
{
    // Four-byte characters: the cut falls on a character boundary.
    const char32_t smile = 0x1F600;
    QString name;
    for (int i = 0; i < 100; ++i)
        name += QString::fromUcs4(&smile, 1);
    const QString cleaned = safeFileNameComponent(name, Fallback);
    // Exact equality holds only while the limit is a multiple of 4 and no more than the 400 bytes
    // given here.
    EXPECT_EQ(cleaned.toUtf8().size(), SafeFileNameMaxBytes);
    EXPECT_FALSE(cleaned.back().isHighSurrogate());
    // A cut through a surrogate pair would leave half a character, which the UTF-8 conversion
    // replaces, so the round trip would differ.
    EXPECT_EQ(QString::fromUtf8(cleaned.toUtf8()), cleaned);
}
