#include "ShellFixture.h"

#include "app/ApplicationMenus.h"
#include "platform/strings/LocalizedString.h"

#include <QDialog>
#include <QMenu>
#include <QMenuBar>

namespace {

QMenu *menuTitled(CalendarWindow &window, const QString &title)
{
    for (QAction *action : window.menuBar()->actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}

QAction *itemSending(QMenu &menu, const QString &command)
{
    for (QAction *action : menu.actions())
        if (ApplicationMenus::commandOf(*action) == command)
            return action;
    return nullptr;
}

// What the user sees of the menu as it opens.
void open(QMenu &menu)
{
    Q_EMIT menu.aboutToShow();
}

} // namespace

TEST_F(ShellTest, MenusSendTheirCommandsThroughTheWindowsRouterAndShowItsState)
{
    launch({packagePath(QStringLiteral("Year"))});
    CalendarWindow &window = *windows().first();
    CalendarLayout *layout = window.document().currentLayout();
    layout->setCurrentPage(11);
    EventLoopTurn::finish();
    QMenu *file = menuTitled(window, QStringLiteral("&File"));
    QMenu *edit = menuTitled(window, QStringLiteral("&Edit"));
    QMenu *view = menuTitled(window, QStringLiteral("&View"));
    QMenu *windowMenu = menuTitled(window, QStringLiteral("&Window"));
    ASSERT_TRUE(file && edit && view && windowMenu);

    open(*view);
    QAction *next = itemSending(*view, QStringLiteral("nextLayoutInterval:"));
    QAction *previous = itemSending(*view, QStringLiteral("previousLayoutInterval:"));
    EXPECT_FALSE(next->isEnabled()) << "on the last page";
    EXPECT_EQ(next->text(), QStringLiteral("Next Month"));
    EXPECT_TRUE(previous->isEnabled());
    Q_EMIT view->aboutToHide();
    next->trigger();
    EXPECT_EQ(layout->currentPage(), 11) << "its key equivalent does nothing either";
    previous->trigger();
    EventLoopTurn::finish();
    EXPECT_EQ(layout->currentPage(), 10);

    open(*edit);
    QAction *undo = itemSending(*edit, QStringLiteral("undo:"));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(undo->text().startsWith(QStringLiteral("&Undo "))) << undo->text().toStdString();
    undo->trigger();
    EXPECT_EQ(layout->currentPage(), 11);

    open(*file);
    EXPECT_TRUE(itemSending(*file, QStringLiteral("revertDocumentToSaved:"))->isEnabled()) << "edited, with a file";
    EXPECT_TRUE(itemSending(*file, QStringLiteral("newDocument:"))->isEnabled()) << "the application answers";
    itemSending(*file, QStringLiteral("newDocument:"))->trigger();
    ASSERT_EQ(windows().size(), 2);

    // The Window menu lists the documents; the recent documents the package.
    open(*windowMenu);
    QStringList listed;
    for (QAction *action : windowMenu->actions())
        if (action->objectName() == QStringLiteral("windowListItem") && !action->isSeparator())
            listed << action->text();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Year"), QStringLiteral("Untitled")}));
    QMenu *recent = nullptr;
    for (QAction *action : file->actions())
        if (action->menu() && action->text() == ovString(QStringLiteral("OpenRecentMenu")))
            recent = action->menu();
    ASSERT_TRUE(recent);
    open(*recent);
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_EQ(recent->actions().first()->text(), QStringLiteral("Year"));

    // While a dialog runs nothing new opens behind it.
    QDialog dialog(&window);
    dialog.setModal(true);
    dialog.show();
    open(*file);
    for (const QString &command : {QStringLiteral("newDocument:"), QStringLiteral("alternateNewDocument:"),
                                   QStringLiteral("openDocument:")})
        EXPECT_FALSE(itemSending(*file, command)->isEnabled()) << command.toStdString();
    open(*recent);
    EXPECT_FALSE(recent->actions().first()->isEnabled());
    dialog.hide();
    open(*file);
    EXPECT_TRUE(itemSending(*file, QStringLiteral("openDocument:"))->isEnabled());
}
