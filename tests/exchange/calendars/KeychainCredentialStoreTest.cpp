#include "exchange/calendars/CredentialStore.h"

#include <gtest/gtest.h>

// The desktop keyring itself. The keyring test runs this on a session bus of
// its own with a keyring of its own; elsewhere it is skipped, so that no test
// reads or writes the keyring of the user running it.
TEST(KeychainCredentialStore, KeepsEachAccountsPasswordInTheDesktopKeyring)
{
    if (!qEnvironmentVariableIsSet("ORVANE_PRIVATE_KEYRING"))
        GTEST_SKIP() << "run by the keyring test on a private session bus";
    const QString alice = QStringLiteral("alice@https://dav.example.org/");
    const QString bob = QStringLiteral("bob@https://dav.example.org/");
    KeychainCredentialStore keyring;
    EXPECT_FALSE(keyring.password(alice).has_value());
    ASSERT_TRUE(keyring.setPassword(alice, QStringLiteral("s3cret ünï")));
    ASSERT_TRUE(keyring.setPassword(bob, QStringLiteral("other")));
    // Another store, as in a later run of the program, finds them.
    KeychainCredentialStore later;
    EXPECT_EQ(later.password(alice), QStringLiteral("s3cret ünï"));
    EXPECT_EQ(later.password(bob), QStringLiteral("other"));
    ASSERT_TRUE(later.setPassword(alice, QStringLiteral("changed")));
    EXPECT_EQ(keyring.password(alice), QStringLiteral("changed"));
}
