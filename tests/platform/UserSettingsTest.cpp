/*
 * Checks UserSettings on real INI files in temporary folders: values go in through one instance
 * and come back through a fresh one, so archiving and conversion are exercised, not just memory.
 * The fixture's open() and reopened() both use settings.ini, which is what lets a test close one
 * instance and read its values through the next. Further tests cover the layering of stored values
 * over registered defaults, the defaults kept on UserSettings::standard(), a file written by hand,
 * and the answers held for the length of a OneReading.
 */
#include "platform/archive/Archive.h"
#include "platform/settings/UserSettings.h"
#include "support/ScopedUserSetting.h"

#include <QFile>
#include <QSizeF>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Googletest builds a new fixture for each test, so each starts with an empty folder and no
// settings left by another.
class UserSettingsTest : public ::testing::Test
{
protected:
    std::unique_ptr<UserSettings> open() const
    {
        return std::make_unique<UserSettings>(directory.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    }

    // Writes through one instance and reads through a fresh one on the same file.
    std::unique_ptr<UserSettings> reopened(std::unique_ptr<UserSettings> settings) const
    {
        // The order matters: pending values are written out first, then the old instance is
        // destroyed, and only then is the file opened again. The argument is taken by value, so
        // the caller gives up its instance and has to use the returned one.
        settings->synchronize();
        settings.reset();
        return open();
    }

    // Deletes the folder with the fixture. The tests hold their settings in locals, which are gone
    // by then.
    QTemporaryDir directory;
};

} // namespace

TEST_F(UserSettingsTest, StoredValuesKeepTheirTypesAcrossReopening)
{
    // Values that an INI file, being text, could easily blur: the string "12" might return as a
    // number and 2.0 as an integer. The blob starts with a zero byte, so its length of 2 is given;
    // otherwise it would end before it began. The slash in "group/nested" is also the QSettings
    // group separator, and the key must still be found whole.
    const QVariantMap values{
        {QStringLiteral("flag"), true},
        {QStringLiteral("count"), 42},
        {QStringLiteral("ratio"), 2.0},
        {QStringLiteral("name"), QStringLiteral("12")},
        {QStringLiteral("blob"), QByteArray("\x00\xfe", 2)},
        {QStringLiteral("list"), QVariantList{1, QStringLiteral("two"), 3.5}},
        {QStringLiteral("group/nested"), QVariantMap{{QStringLiteral("a"), false}}},
    };
    auto settings = open();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        settings->setObject(it.value(), it.key());
    settings = reopened(std::move(settings));
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const QVariant read = settings->objectForKey(it.key());
        EXPECT_EQ(read, it.value()) << it.key().toStdString();
        // Equality alone is too weak here, because QVariant compares numbers across types: an
        // integer 2 equals a double 2.0. The type is therefore compared as well.
        EXPECT_EQ(read.typeId(), it.value().typeId()) << it.key().toStdString();
    }
}

TEST_F(UserSettingsTest, TypedGettersConvertLikeTheirNamesSayAndAnswerEmptyForOtherTypes)
{
    auto settings = open();
    // Nothing is stored in this test, so the getters below answer from the registered defaults and
    // convert those.
    settings->registerDefaults({
        {QStringLiteral("yes"), QStringLiteral("YES")},
        {QStringLiteral("real"), 2.75},
        {QStringLiteral("text"), QStringLiteral("abc")},
        {QStringLiteral("list"), QVariantList{1}},
    });
    EXPECT_TRUE(settings->boolForKey(QStringLiteral("yes")));
    // A number counts as true when it is not zero, so 2.75 does; the text "abc" below does not.
    EXPECT_TRUE(settings->boolForKey(QStringLiteral("real")));
    EXPECT_FALSE(settings->boolForKey(QStringLiteral("text")));
    // The fraction is cut off, not rounded: 2.75 gives 2, where rounding would give 3.
    EXPECT_EQ(settings->integerForKey(QStringLiteral("real")), 2);
    EXPECT_EQ(settings->stringForKey(QStringLiteral("real")), QStringLiteral("2.75"));
    EXPECT_EQ(settings->doubleForKey(QStringLiteral("text")), 0);
    // A single value is not wrapped into a list of one; a getter for a container answers empty
    // when the stored type differs.
    EXPECT_TRUE(settings->arrayForKey(QStringLiteral("text")).isEmpty());
    EXPECT_EQ(settings->arrayForKey(QStringLiteral("list")), QVariantList{1});
    EXPECT_TRUE(settings->dictionaryForKey(QStringLiteral("list")).isEmpty());
    EXPECT_TRUE(settings->dataForKey(QStringLiteral("text")).isEmpty());
    EXPECT_FALSE(settings->objectForKey(QStringLiteral("absent")).isValid());
}

TEST_F(UserSettingsTest, UserValuesOverrideRegisteredDefaultsUntilRemoved)
{
    auto settings = open();
    QStringList changes;
    // Connected before the defaults are registered, because registering one is also announced for
    // its key.
    QObject::connect(settings.get(), &UserSettings::valueChanged, [&](const QString &key) { changes.append(key); });
    settings->registerDefaults({{QStringLiteral("level"), 3}});
    // userObjectForKey looks at stored values only, so the registered 3 does not show here
    // although integerForKey would answer it.
    EXPECT_FALSE(settings->userObjectForKey(QStringLiteral("level")).isValid());
    settings->setInteger(7, QStringLiteral("level"));
    EXPECT_EQ(settings->integerForKey(QStringLiteral("level")), 7);
    EXPECT_EQ(settings->userObjectForKey(QStringLiteral("level")), 7);
    settings->removeObjectForKey(QStringLiteral("level"));
    EXPECT_EQ(settings->integerForKey(QStringLiteral("level")), 3);
    EXPECT_FALSE(settings->userObjectForKey(QStringLiteral("level")).isValid());
    // An invalid QVariant stands for removal. The stored 7 is already gone, so this call emits no
    // signal and the count stays at three.
    settings->setObject(QVariant(), QStringLiteral("level"));
    EXPECT_EQ(changes, QStringList(3, QStringLiteral("level"))) << "registered, set, removed; removing again changes nothing";

    // No user value is stored at this point, so the default 3 answering afterwards shows that the
    // refused value did not hide it.
    settings->setObject(QVariant::fromValue(QSizeF(1, 1)), QStringLiteral("level"));
    EXPECT_EQ(settings->integerForKey(QStringLiteral("level")), 3) << "a value without an archived form is not stored";
}

TEST_F(UserSettingsTest, ColoursAndFontsAreKeptAsArchivedData)
{
    auto settings = open();
    // The alpha is below 1 so that losing the opacity in the archive would fail the comparison.
    const QColor colour = QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.8f);
    QFont font(QStringLiteral("DejaVu Sans"), 14);
    font.setItalic(true);
    settings->setColor(colour, QStringLiteral("NewEventsColor"));
    settings->setFont(font, QStringLiteral("EventFont"));
    // Two kinds of wrong data: a proper archive holding a string, and bytes that are no archive at
    // all. Both must read as no colour.
    settings->setObject(*Archive::encode(QStringLiteral("not a colour")), QStringLiteral("archivedText"));
    settings->setObject(QByteArray("junk"), QStringLiteral("junk"));
    settings->setColor(QColor(), QStringLiteral("invalid"));
    settings = reopened(std::move(settings));

    EXPECT_EQ(settings->colorForKey(QStringLiteral("NewEventsColor")), colour);
    // The colour is held as bytes under its own key, so the data getter finds it too.
    EXPECT_FALSE(settings->dataForKey(QStringLiteral("NewEventsColor")).isEmpty());
    EXPECT_EQ(settings->fontForKey(QStringLiteral("EventFont")), font);
    EXPECT_FALSE(settings->colorForKey(QStringLiteral("absent")).isValid());
    // A missing font is told by an empty result, while a missing colour is told by an invalid
    // QColor.
    EXPECT_FALSE(settings->fontForKey(QStringLiteral("absent")));
    EXPECT_FALSE(settings->colorForKey(QStringLiteral("archivedText")).isValid());
    EXPECT_FALSE(settings->colorForKey(QStringLiteral("junk")).isValid());
    EXPECT_FALSE(settings->fontForKey(QStringLiteral("NewEventsColor")));
    EXPECT_FALSE(settings->objectForKey(QStringLiteral("invalid")).isValid());
}

TEST(StandardUserSettings, RegisteredDefaultColourAnswersUntilAColourIsStored)
{
    UserSettings &standard = UserSettings::standard();
    const QString key = QStringLiteral("TestBackstopColor");
    const ScopedUserSetting putBack(key);
    // A stored colour would win over the registered one, so the key is cleared before the default
    // is checked.
    standard.removeObjectForKey(key);
    QTemporaryDir directory;
    UserSettings other(directory.filePath(QStringLiteral("other.ini")), QSettings::IniFormat);

    // Registered on the standard settings whichever instance is asked.
    other.registerDefaultColor(QColor(Qt::gray), key);
    other.registerDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 24), QStringLiteral("TestTitleFont"));
    EXPECT_EQ(standard.colorForKey(key), QColor(Qt::gray));
    EXPECT_EQ(standard.fontForKey(QStringLiteral("TestTitleFont")), QFont(QStringLiteral("DejaVu Sans"), 24));
    // The other instance registered the colour but does not answer it: its own lookup does not
    // fall back on the standard settings.
    EXPECT_FALSE(other.colorForKey(key).isValid());

    standard.setColor(QColor(Qt::yellow), key);
    EXPECT_EQ(standard.colorForKey(key), QColor(Qt::yellow));
    standard.removeObjectForKey(key);
    EXPECT_EQ(standard.colorForKey(key), QColor(Qt::gray));
}

TEST(UserSettings, ReadsTextWrittenIntoTheFileByHandAndIgnoresDamagedData)
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("hand.ini"));
    {
        // The inner block closes the file, which flushes the text to disk before UserSettings
        // opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // QSettings reads keys under [General] without a group prefix, so the plain key finds the
        // URL. The doubled backslashes put the escapes themselves into the file; the INI reader
        // turns them into the bytes 1 and 2, which are no archive.
        file.write("[General]\nUpdateHandlerCheckURL=http://127.0.0.1:8080/release.plist\n"
                   "Damaged=@ByteArray(\\x1\\x2)\n");
    }
    const UserSettings settings(path, QSettings::IniFormat);
    EXPECT_EQ(settings.stringForKey(QStringLiteral("UpdateHandlerCheckURL")),
              QStringLiteral("http://127.0.0.1:8080/release.plist"));
    // Bytes that cannot be unarchived count as no value, instead of being handed out raw.
    EXPECT_FALSE(settings.userObjectForKey(QStringLiteral("Damaged")).isValid());
}

// Within one reading a key answers what it answered first, unless the
// settings were changed or synchronised meanwhile; each settings object
// keeps its own answers.
TEST_F(UserSettingsTest, OneReadingAnswersTheFirstReadUntilTheSettingsChange)
{
    auto settings = open();
    // Uses the same key in another file, so that answers remembered by key alone, without regard
    // to the instance, would be caught.
    auto other = std::make_unique<UserSettings>(directory.filePath(QStringLiteral("other.ini")), QSettings::IniFormat);
    settings->setObject(1, QStringLiteral("count"));
    other->setObject(10, QStringLiteral("count"));
    settings->synchronize();
    // Changes the file through a plain QSettings, so UserSettings is not told. The value is
    // encoded first because that is the form UserSettings stores, and the QSettings destructor
    // writes it out when the lambda ends.
    const auto writeBehindItsBack = [this](int value) {
        QSettings file(directory.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        file.setValue(QStringLiteral("count"), *Archive::encode(value));
    };
    {
        // The reading lasts as long as this object, that is, to the end of the block.
        const UserSettings::OneReading readOnce;
        EXPECT_EQ(settings->objectForKey(QStringLiteral("count")), 1);
        EXPECT_EQ(other->objectForKey(QStringLiteral("count")), 10);
        writeBehindItsBack(2);
        // The file now holds 2, but the first answer stands until synchronize() below drops it.
        EXPECT_EQ(settings->objectForKey(QStringLiteral("count")), 1);
        settings->synchronize();
        EXPECT_EQ(settings->objectForKey(QStringLiteral("count")), 2);
        // A change made through the instance itself shows at once, within the same reading and
        // without synchronising; the removal below does too.
        other->setObject(11, QStringLiteral("count"));
        EXPECT_EQ(other->objectForKey(QStringLiteral("count")), 11);
        settings->removeObjectForKey(QStringLiteral("count"));
        EXPECT_FALSE(settings->objectForKey(QStringLiteral("count")).isValid());
    }
    writeBehindItsBack(3);
    settings->synchronize();
    EXPECT_EQ(settings->objectForKey(QStringLiteral("count")), 3);
}
