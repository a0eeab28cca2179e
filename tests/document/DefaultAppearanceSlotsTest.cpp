/*
 * Checks how DefaultAppearanceSlots reads and writes a default look that can sit under one key in
 * two places, the document's settings and the user's. Each table row empties both places, fills
 * them as the row asks, makes one call and then compares what is found by the look's name. The
 * first test takes write through its two scopes, with data and as a reset. The second takes read
 * through its order of preference and through entries that cannot be read.
 */
#include "document/DefaultAppearanceSlots.h"
#include "document/DocumentSettings.h"
#include "model/ArchivedAppearance.h"
#include "platform/settings/UserSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Key = QStringLiteral("OVDefaultNoteAppearanceData");

// The name is stored as the fill colour and read back by named(), so a look can be recognised
// after its round trip through the archive. It only has to be text, not a real colour.
QByteArray look(const char *name)
{
    return archivedAppearance({{QStringLiteral("fillColor"), QString::fromLatin1(name)}});
}

// What a place holds, by the look's name: "-" for nothing, "?" for data that is no look.
std::string named(const QVariant &value)
{
    // Asked before the data is read, so that an empty place gives "-" and is not taken for damaged
    // data, which gives "?".
    if (!value.isValid() || value.toByteArray().isEmpty())
        return "-";
    const std::optional<QVariantMap> appearance = appearanceFromData(value.toByteArray(), "test");
    return appearance ? appearance->value(QStringLiteral("fillColor")).toString().toStdString() : "?";
}

class DefaultAppearanceSlotsTest : public ::testing::Test
{
protected:
    // Declared before user, whose file path is taken from it. Members go in reverse order, so the
    // settings object is gone before the folder is removed.
    QTemporaryDir folder;
    UserSettings user{folder.filePath(QStringLiteral("user.ini")), QSettings::IniFormat};
    DocumentSettings document;
};

} // namespace

TEST_F(DefaultAppearanceSlotsTest, SettingAndResettingWriteTheDocumentAndUserAsAsked)
{
    struct Case
    {
        const char *name;
        const char *documentBefore; // null: no entry
        const char *userBefore;
        const char *data; // null: a reset
        AppearanceDefaultScope scope;
        std::string documentAfter;
        std::string userAfter;
    };
    using enum AppearanceDefaultScope;
    const std::vector<Case> cases{
        {"set for this document", "old", "mine", "new", DocumentOnly, "new", "mine"},
        {"set for new documents too", "old", "mine", "new", DocumentAndUser, "new", "new"},
        {"reset to the user's look", "old", "mine", nullptr, DocumentOnly, "mine", "mine"},
        {"reset without a user's look", "old", nullptr, nullptr, DocumentOnly, "-", "-"},
        {"reset for new documents too", "old", "mine", nullptr, DocumentAndUser, "-", "-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture. Without this, "reset without a user's look" would still find
        // the "mine" that the row before it left with the user.
        document.removeValue(Key);
        user.removeObjectForKey(Key);
        if (c.documentBefore)
            document.setValue(Key, look(c.documentBefore));
        if (c.userBefore)
            user.setObject(look(c.userBefore), Key);
        // An empty array asks for a reset. With DocumentOnly the document takes over the user's
        // look, so "old" becomes "mine"; with DocumentAndUser both places end up empty.
        DefaultAppearanceSlots::write(document, user, Key, c.data ? look(c.data) : QByteArray(), c.scope);
        EXPECT_EQ(named(document.value(Key)), c.documentAfter);
        EXPECT_EQ(named(user.objectForKey(Key)), c.userAfter);
    }
}

TEST_F(DefaultAppearanceSlotsTest, TheDocumentsLookComesFirstAndOneThatDoesNotReadIsPassedOver)
{
    struct Case
    {
        const char *name;
        QVariant documentEntry;
        QVariant userEntry;
        std::string answer;
    };
    // The damaged entry gives its length, 9, because its second byte is zero and a plain C string
    // would end there.
    const std::vector<Case> cases{
        {"the document's", look("doc"), look("mine"), "doc"},
        {"the user's", {}, look("mine"), "mine"},
        {"none", {}, {}, "-"},
        {"a damaged document entry", QByteArray("\xff\x00garbage", 9), look("mine"), "mine"},
        {"a document entry of the wrong kind", QStringLiteral("text"), look("mine"), "mine"},
        {"both damaged", QByteArray("x"), QByteArray("y"), "-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        document.removeValue(Key);
        user.removeObjectForKey(Key);
        // An invalid variant stands for no entry, so the place stays empty instead of holding an
        // invalid value.
        if (c.documentEntry.isValid())
            document.setValue(Key, c.documentEntry);
        if (c.userEntry.isValid())
            user.setObject(c.userEntry, Key);
        // Taken before the read, so that a damaged entry replaced or dropped by reading would
        // show.
        const QVariant documentBefore = document.value(Key);
        EXPECT_EQ(named(DefaultAppearanceSlots::read(document, user, Key)), c.answer);
        EXPECT_EQ(document.value(Key), documentBefore) << "reading writes nothing back";
    }
}
