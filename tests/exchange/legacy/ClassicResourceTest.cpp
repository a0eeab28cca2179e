/*
 * Builds resource forks in memory, reads them back through ClassicResourceFile and ClassicIcons,
 * and compares the pictures' types, numbers, names and pixels with known values. The byte patterns
 * from colourIconData and maskedIconData make each checked pixel's colour and opacity predictable
 * from its position. iconsOf takes the path through memory, while write puts forks and companion
 * files into a temporary folder for the tests that start from a path. Damaged forks come last: one
 * bad resource is skipped, but a bad map or header refuses the whole fork.
 */
#include "exchange/legacy/readers/ClassicIcons.h"
#include "exchange/legacy/readers/ClassicPalette.h"
#include "exchange/legacy/readers/ClassicResourceFile.h"
#include "exchange/legacy/readers/OV4Hunk.h"
#include "support/LegacyFileWriter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace legacy;

namespace {

// 32 x 32 colour icon whose pixel (x, y) has palette index (x + 32 y) % 256.
QByteArray colourIconData()
{
    // One byte for each pixel, 32 x 32 = 1024; a shorter 'icl8' gives no record.
    QByteArray data(1024, '\0');
    // Indexes wrap after 256 pixels, so rows 0 to 7 hold the whole palette once and the pattern
    // repeats four times down the icon.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i % 256);
    return data;
}

// A bitmap with the left half set, then a mask with the top half set.
QByteArray maskedIconData()
{
    // Each half is 32 rows of 4 bytes, 128 in all, so left(128) cuts off the mask and leaves valid
    // 'ICON' data.
    QByteArray data;
    // The length is given because the row contains zero bytes, at which a plain string literal
    // would end after two.
    for (int row = 0; row < 32; ++row)
        data.append(QByteArray("\xFF\xFF\x00\x00", 4));
    for (int row = 0; row < 32; ++row)
        data.append(row < 16 ? QByteArray(4, '\xFF') : QByteArray(4, '\0'));
    return data;
}

// The file closes when this returns, so its contents are on disk before the caller reads the path.
QString write(const QTemporaryDir &folder, const QString &name, const QByteArray &contents)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
    return path;
}

// Puts type, number and name on one line, so that a single comparison checks the records' order as
// well.
QStringList recordLines(const QList<LegacyPicture> &records)
{
    QStringList lines;
    for (const LegacyPicture &record : records)
        lines.append(QStringLiteral("%1 %2 %3").arg(record.type).arg(record.resourceID).arg(record.resourceName));
    return lines;
}

// A fork that cannot be read fails the test but still returns, with an empty list, so callers
// check the size before they take a record. The default source name gives unnamed icons names such
// as "Art 1".
QList<LegacyPicture> iconsOf(const QList<Resource> &resources, const QString &sourceName = QStringLiteral("Art.rsrc"))
{
    const std::optional<ClassicResourceFile> file = ClassicResourceFile::fromForkData(resourceFork(resources));
    EXPECT_TRUE(file);
    return file ? ClassicIcons::iconRecords(*file, sourceName) : QList<LegacyPicture>();
}

} // namespace

TEST(ClassicPalette, IsComputedFromItsCubeAndRamps)
{
    // The cube counts down from white in steps of 0x33, blue fastest: 35 = 0 x 36 + 5 x 6 + 5 is
    // full red without green or blue, and 36 is one step down in red. Index 215 would be the
    // cube's black, but the red ramp begins there; green follows at 225 and grey at 245, and black
    // is 255.
    const struct
    {
        int index;
        QRgb colour;
    } cases[] = {
        {0, qRgb(0xFF, 0xFF, 0xFF)}, {35, qRgb(0xFF, 0x00, 0x00)}, {36, qRgb(0xCC, 0xFF, 0xFF)},
        {214, qRgb(0x00, 0x00, 0x33)}, {215, qRgb(0xEE, 0x00, 0x00)}, {225, qRgb(0x00, 0xEE, 0x00)},
        {244, qRgb(0x00, 0x00, 0x11)}, {245, qRgb(0xEE, 0xEE, 0xEE)}, {254, qRgb(0x11, 0x11, 0x11)},
        {255, qRgb(0x00, 0x00, 0x00)},
    };
    for (const auto &test : cases)
        EXPECT_EQ(classicPaletteColour(test.index), test.colour) << test.index;
}

TEST(ClassicIcons, ReadsIconKindsWithTheirNumbersAndNames)
{
    // The byte 8E is é in Mac Roman. Data of 100 bytes is short of the 128 an 'ICON' needs, and
    // 1000 short of the 1024 of an 'icl8'.
    const QList<LegacyPicture> records = iconsOf({
        {"icl8", 128, "Sun", colourIconData()},
        {"ICN#", 128, std::nullopt, maskedIconData()},
        {"ICON", 300, "Caf\x8e", maskedIconData().left(128)},
        {"ICON", 301, std::nullopt, QByteArray(100, '\xFF')},
        {"icl8", 129, std::nullopt, colourIconData().left(1000)},
        {"TEXT", 128, "Notes", "text"},
    });
    // The icon of both kinds gives two records; short data gives none.
    EXPECT_EQ(recordLines(records),
              QStringList({"icl8 128 Sun", "ICN# 128 Art 1", QString::fromUtf8("ICON 300 Café")}));
    for (const LegacyPicture &record : records)
        EXPECT_EQ(record.image.size(), QSize(32, 32));
}

TEST(ClassicIcons, ColourIconsUseThePaletteAndTheMaskOfTheirNumber)
{
    const QList<LegacyPicture> masked = iconsOf({{"icl8", 128, "Sun", colourIconData()}, {"ICN#", 128, "Sun", maskedIconData()}});
    ASSERT_EQ(masked.size(), 2);
    const QImage &icon = masked.at(0).image;
    // Indexes 0, 35, 214, 215, 254 and 255 sit at x = index % 32, y = index / 32
    // in the top half, which the mask keeps.
    for (const int index : {0, 35, 214, 215, 254, 255}) {
        // Index 214, for example, is at x = 22, y = 6, and 255 is at x = 31, y = 7.
        const QRgb pixel = icon.pixel(index % 32, index / 32);
        EXPECT_EQ(pixel, classicPaletteColour(index) | 0xFF000000) << index;
    }
    // Row 15 is the last the mask keeps and row 16 the first it clears, so an error of one row
    // shows here.
    EXPECT_EQ(qAlpha(icon.pixel(5, 15)), 255);
    EXPECT_EQ(qAlpha(icon.pixel(5, 16)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(31, 31)), 0);

    // The black-and-white icon: its bitmap's set bits black, its mask's clear bits clear.
    const QImage &bitmap = masked.at(1).image;
    // Row 0 lies inside the mask: its clear bits from x = 16 on are opaque white, not transparent.
    EXPECT_EQ(bitmap.pixel(0, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(bitmap.pixel(16, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(qAlpha(bitmap.pixel(0, 20)), 0);

    // Without an 'ICN#' of its number a colour icon is opaque.
    const QList<LegacyPicture> unmasked = iconsOf({{"icl8", 128, "Sun", colourIconData()}, {"ICN#", 129, "Moon", maskedIconData()}});
    // Stops the test here, as at(0) must not be called on an empty list.
    ASSERT_FALSE(unmasked.isEmpty());
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(qAlpha(unmasked.at(0).image.pixel(x, y)), 255) << x << "," << y;
    }

    // 'ICON' has no mask.
    const QList<LegacyPicture> plain = iconsOf({{"ICON", 1, "Plain", maskedIconData().left(128)}});
    ASSERT_EQ(plain.size(), 1);
    // Row 31 is where the mask of the other icons is clear, so opaque pixels here show that no
    // mask was applied.
    EXPECT_EQ(plain.at(0).image.pixel(0, 31), qRgba(0, 0, 0, 255));
    EXPECT_EQ(plain.at(0).image.pixel(31, 31), qRgba(255, 255, 255, 255));
}

TEST(ClassicIcons, UnnamedIconsAreNumberedAfterTheFile)
{
    // Colour icons come before 'ICON' whatever their order in the fork, and one count runs through
    // both kinds. An empty name counts as none, and the source's folder and extension are dropped.
    const QList<LegacyPicture> records = iconsOf({{"ICON", 3, std::nullopt, QByteArray(128, '\0')},
                                                  {"icl8", 1, std::nullopt, colourIconData()},
                                                  {"ICON", 4, "", QByteArray(128, '\0')}},
                                                 QStringLiteral("/some/where/Holiday Art.rsrc"));
    EXPECT_EQ(recordLines(records),
              QStringList({"icl8 1 Holiday Art 1", "ICON 3 Holiday Art 2", "ICON 4 Holiday Art 3"}));
}

TEST(ClassicIcons, PicturesOfResourceFilesComeAlong)
{
    // A picture that cannot be decoded still gives a record, which keeps its raw data. It is "Art
    // 1" though it comes second, because the named picture uses up no number.
    const QByteArray picture = Picture(2, QRect(0, 0, 8, 1)).bitmap(QRect(0, 0, 8, 1), {QByteArray(1, '\x0F')}, false).data();
    const QList<LegacyPicture> records = iconsOf({{"PICT", 200, "Logo", picture}, {"PICT", 201, std::nullopt, "vector only"}});
    EXPECT_EQ(recordLines(records), QStringList({"PICT 200 Logo", "PICT 201 Art 1"}));
    EXPECT_EQ(records.at(0).image.size(), QSize(8, 1));
    EXPECT_FALSE(records.at(1).isDecoded());
    EXPECT_EQ(records.at(1).pictData, "vector only");
}

TEST(ClassicResourceFile, ReadsRawFilesAndCompanionFiles)
{
    const QByteArray fork = resourceFork({{"ICON", 7, "Seven", QByteArray(128, '\0')}});
    QTemporaryDir folder;
    // The last case uses the comma operator: it writes the companion first, then yields the path
    // of the data file, which has no resources of its own. Its icon can come only from the "._"
    // file beside it.
    const struct
    {
        const char *name;
        QString path;
        QString expected;
    } cases[] = {
        {"a raw resource file", write(folder, "Raw Art.rsrc", fork), "ICON 7 Seven"},
        {"a companion file chosen itself", write(folder, "._Picked", companionFile(fork)), "ICON 7 Seven"},
        {"a file beside its companion",
         (write(folder, "._Beside.txt", companionFile(fork)), write(folder, "Beside.txt", "data fork")), "ICON 7 Seven"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        const std::optional<QList<LegacyPicture>> records = ClassicIcons::carbonIconResourcesAsImagesAtPath(test.path);
        ASSERT_TRUE(records);
        EXPECT_EQ(recordLines(*records), QStringList{test.expected});
    }
    // A file without resources and a missing file both give no list at all, rather than an empty
    // one.
    EXPECT_FALSE(ClassicIcons::carbonIconResourcesAsImagesAtPath(write(folder, "Plain.txt", "no resources here")));
    EXPECT_FALSE(ClassicIcons::carbonIconResourcesAsImagesAtPath(folder.filePath("Missing")));

    // Unnamed icons of a companion file take the name of the file it belongs to.
    const QByteArray unnamed = resourceFork({{"ICON", 7, std::nullopt, QByteArray(128, '\0')}});
    const std::optional<QList<LegacyPicture>> records =
        ClassicIcons::carbonIconResourcesAsImagesAtPath(write(folder, "._Holiday Art", companionFile(unnamed)));
    ASSERT_TRUE(records);
    EXPECT_EQ(recordLines(*records), QStringList{"ICON 7 Holiday Art 1"});
}

TEST(ClassicResourceFile, SkipsWhatLiesOutsideTheFile)
{
    QByteArray fork = resourceFork({{"ICON", 1, "One", QByteArray(128, '\0')}, {"ICON", 2, "Two", QByteArray(128, '\0')}});
    const std::optional<ClassicResourceFile> whole = ClassicResourceFile::fromForkData(fork);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->resources().size(), 2);
    EXPECT_EQ(whole->data(whole->resources().at(1)).size(), 128);
    EXPECT_EQ(fourCharCodeText(whole->resources().at(1).type), "ICON");

    // The second resource's data offset moved past the end.
    const quint32 mapOffset = quint32(uchar(fork[4])) << 24 | quint32(uchar(fork[5])) << 16 | quint32(uchar(fork[6])) << 8 | uchar(fork[7]);
    QByteArray damaged = fork;
    // From the map's start: 28 bytes to the type list, 2 for its count, 8 for the single type
    // entry and 12 for the first reference. Bytes 5 to 7 of a reference are its data offset, so 7F
    // in byte 5 moves it past 8 million.
    const qsizetype secondReference = mapOffset + 28 + 2 + 8 + 12;
    damaged[secondReference + 5] = '\x7F';
    const std::optional<ClassicResourceFile> file = ClassicResourceFile::fromForkData(damaged);
    ASSERT_TRUE(file);
    // The undamaged resource survives, and the other is counted instead of vanishing silently.
    EXPECT_EQ(file->resources().size(), 1);
    EXPECT_EQ(file->skippedCount(), 1);

    // Byte 4 is the highest of the map's offset, so the map would begin beyond 268 million.
    // Without a map nothing can be listed, and the fork is refused.
    QByteArray mapOutside = fork;
    mapOutside[4] = '\x10';
    EXPECT_FALSE(ClassicResourceFile::fromForkData(mapOutside));
    // The header takes 16 bytes, so 15 is the longest fork that is too short for one.
    EXPECT_FALSE(ClassicResourceFile::fromForkData(fork.left(15)));
}
