#include "platform/commands/CommandRouter.h"
#include "platform/commands/CommandTable.h"

#include <gtest/gtest.h>

// A view, its document and the application, each answering some commands.
TEST(CommandRouter, TheFirstResponderThatListsACommandAnswersItAndItsRuleDecidesWhetherItRuns)
{
    QStringList ran;
    bool documentMayUndo = false;
    CommandTable view;
    view.add(QStringLiteral("copy:"), [&] { ran << QStringLiteral("view copy"); });
    CommandTable document;
    document.add(QStringLiteral("copy:"), [&] { ran << QStringLiteral("document copy"); });
    document.addValidated(QStringLiteral("undo:"), [&] { ran << QStringLiteral("undo"); },
                          [&] { return CommandState{documentMayUndo, QStringLiteral("Undo Typing"), {}}; });
    CommandTable application;
    application.add(QStringLiteral("newDocument:"), [&] { ran << QStringLiteral("new"); });
    bool viewFocused = true;
    const CommandRouter router([&] {
        QList<const CommandTable *> chain;
        if (viewFocused)
            chain << &view;
        return chain << &document << &application;
    });

    EXPECT_TRUE(router.perform(QStringLiteral("copy:")));
    viewFocused = false;
    EXPECT_TRUE(router.perform(QStringLiteral("copy:")));
    EXPECT_TRUE(router.perform(QStringLiteral("newDocument:")));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("view copy"), QStringLiteral("document copy"), QStringLiteral("new")}));

    const CommandState undo = router.validate(QStringLiteral("undo:"));
    EXPECT_FALSE(undo.enabled);
    EXPECT_EQ(undo.title, QStringLiteral("Undo Typing"));
    EXPECT_FALSE(router.perform(QStringLiteral("undo:"))) << "a key equivalent of a disabled command does nothing";
    documentMayUndo = true;
    EXPECT_TRUE(router.perform(QStringLiteral("undo:")));

    EXPECT_FALSE(router.respondsTo(QStringLiteral("paste:")));
    EXPECT_FALSE(router.validate(QStringLiteral("paste:")).enabled);
    EXPECT_FALSE(router.perform(QStringLiteral("paste:")));
    EXPECT_EQ(ran.size(), 4);
}
