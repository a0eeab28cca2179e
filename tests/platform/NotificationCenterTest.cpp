#include "platform/notify/NotificationCenter.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

const int senderA = 1;
const int senderB = 2;

TEST(NotificationCenter, DeliversByNameAndSenderInRegistrationOrder)
{
    const struct
    {
        const char *observedName;
        const void *observedSender;
        bool hearsNameFromA;
    } cases[] = {
        {"Changed", nullptr, true},   {"Changed", &senderA, true}, {"Changed", &senderB, false},
        {"Other", nullptr, false},    {"", nullptr, true},         {"", &senderB, false},
    };
    NotificationCenter center;
    std::vector<int> heard;
    std::vector<NotificationObserver> tokens;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        tokens.push_back(center.addObserver(QString::fromLatin1(cases[i].observedName), cases[i].observedSender,
                                            [&heard, i](const Notification &) { heard.push_back(i); }));
    }
    center.post(QStringLiteral("Changed"), &senderA);

    std::vector<int> expected;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        if (cases[i].hearsNameFromA)
            expected.push_back(i);
    }
    EXPECT_EQ(heard, expected);
}

TEST(NotificationCenter, PassesTheNotificationThrough)
{
    NotificationCenter center;
    std::optional<Notification> received;
    auto token = center.addObserver(QStringLiteral("Moved"), nullptr, [&](const Notification &n) { received = n; });
    center.post(QStringLiteral("Moved"), &senderA, {{QStringLiteral("by"), 3}});
    ASSERT_TRUE(received);
    EXPECT_EQ(received->sender(), &senderA);
    EXPECT_EQ(received->userInfo().value(QStringLiteral("by")).toInt(), 3);
}

TEST(NotificationCenter, TokenEndsTheRegistrationAndCanBeMoved)
{
    NotificationCenter center;
    int calls = 0;
    NotificationObserver kept;
    {
        auto token = center.addObserver(QStringLiteral("N"), nullptr, [&](const Notification &) { ++calls; });
        kept = std::move(token);
    }
    center.post(QStringLiteral("N"));
    EXPECT_EQ(calls, 1) << "moving the token must not end the registration";
    EXPECT_TRUE(kept.isActive());

    kept.reset();
    center.post(QStringLiteral("N"));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(kept.isActive());
}

TEST(NotificationCenter, TokenMayOutliveItsCentre)
{
    NotificationObserver token;
    {
        NotificationCenter center;
        token = center.addObserver(QStringLiteral("N"), nullptr, [](const Notification &) {});
    }
    EXPECT_FALSE(token.isActive());
    token.reset();
}

TEST(NotificationCenter, ObserversAddedOrRemovedDuringAPostAreSafe)
{
    NotificationCenter center;
    std::vector<QString> heard;
    NotificationObserver first, second, self, added;
    first = center.addObserver(QStringLiteral("N"), nullptr, [&](const Notification &) {
        heard.push_back(QStringLiteral("first"));
        second.reset(); // a later observer removed mid-post is not called
        added = center.addObserver(QStringLiteral("N"), nullptr,
                                   [&](const Notification &) { heard.push_back(QStringLiteral("added")); });
    });
    second = center.addObserver(QStringLiteral("N"), nullptr,
                                [&](const Notification &) { heard.push_back(QStringLiteral("second")); });
    self = center.addObserver(QStringLiteral("N"), nullptr, [&](const Notification &) {
        self.reset(); // destroys the very callback that is running
        heard.push_back(QStringLiteral("self"));
    });

    center.post(QStringLiteral("N"));
    EXPECT_EQ(heard, (std::vector<QString>{"first", "self"}));

    first.reset();
    heard.clear();
    center.post(QStringLiteral("N"));
    EXPECT_EQ(heard, (std::vector<QString>{"added"}));
}

} // namespace
