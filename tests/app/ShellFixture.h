/*
 * Builds a fresh AppDelegate for each test over packages saved in a temporary folder. The
 * constructor writes the packages and the launch setting, then launch() takes the delegate through
 * its start-up calls, and the other helpers read the outcome from its document controller. Nothing
 * is launched until a test asks, so a test can change the setting or add packages first.
 */
#pragma once

#include "app/AppDelegate.h"
#include "app/WindowOrder.h"
#include "document/CalendarDocument.h"
#include "document/DocumentPackage.h"
#include "document/templates/TemplateBrowserSheet.h"
#include "document/templates/TemplateController.h"
#include "editing/window/CalendarWindow.h"
#include "model/CalendarEvent.h"
#include "model/ModelConstants.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/CalendarDocumentFixture.h"
#include "support/ScopedUserSetting.h"
#include "support/TemporaryDataFolders.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The application shell as a user starts it, with its documents in a
// temporary folder: "Year" (with an event) and "Other" saved as packages,
// a prompter that answers from the test's script, the clock in 2008 and the
// launch setting kept for the test.
class ShellTest : public ::testing::Test
{
protected:
    ShellTest()
    {
        qApp->installEventFilter(&order);
        makePackage(QStringLiteral("Year"), QStringLiteral("Dentist"));
        makePackage(QStringLiteral("Other"), QStringLiteral("Choir"));
        setLaunchAction(1);
    }
    ~ShellTest() override
    {
        // The delegate goes while `order`, whose address it was given, still exists. Objects left
        // to deleteLater are then deleted before the filter comes off.
        delegate.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qApp->removeEventFilter(&order);
    }

    QString packagePath(const QString &name) const
    {
        return QDir(folder.path()).filePath(name + QStringLiteral(".orvane"));
    }

    void makePackage(const QString &name, const QString &eventTitle)
    {
        std::unique_ptr<CalendarDocument> document = calendarDocument(12);
        document->newCalendarEventForDate(CalendarDate(2008, 3, 4), eventTitle, MoreToCome::Yes, {});
        EventLoopTurn::finish();
        // An empty result means the save succeeded. A failed assertion returns from this function
        // alone, so the constructor still carries on.
        ASSERT_FALSE(DocumentPackage::saveAs(*document, packagePath(name)).has_value());
    }

    static void setLaunchAction(int action)
    {
        UserSettings::standard().setInteger(action, OVOnLaunchNewDocumentAction);
    }

    // The launch with these documents handed over meanwhile.
    void launch(const QStringList &documents = {})
    {
        // Files are handed over between the two launch calls, even when the list is empty.
        delegate->applicationWillFinishLaunching();
        delegate->openFiles(documents);
        delegate->applicationDidFinishLaunching();
        EventLoopTurn::finish();
    }

    CalendarDocumentController &controller() { return delegate->documentController(); }

    QList<CalendarWindow *> windows()
    {
        // Closed windows go at the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return controller().windows();
    }

    static QStringList packagesOf(const QList<CalendarWindow *> &windows)
    {
        QStringList names;
        for (const CalendarWindow *window : windows)
            names << QFileInfo(window->document().packagePath()).completeBaseName();
        return names;
    }

    static bool showsTemplateBrowser(CalendarWindow &window)
    {
        // A browser never made and one made but hidden both count as not shown.
        const TemplateBrowserSheet *browser = window.document().templateController()->templatesWindow();
        return browser && browser->isVisible();
    }

    // Members are built in this order and destroyed in reverse. The settings are thus kept before
    // the constructor's body changes one, and the delegate, built last, finds `order` and the
    // scripted prompter in place.
    const ScopedClock clock{CalendarDate(2008, 1, 10)};
    const TemporaryDataFolders dataFolders;
    const ScopedUserSetting keptLaunchAction{OVOnLaunchNewDocumentAction};
    const ScopedUserSetting keptRecent{QStringLiteral("RecentDocuments")};
    QTemporaryDir folder;
    WindowOrder order;
    ScriptedPrompter prompter;
    ScopedPrompter scripted{prompter};
    std::unique_ptr<AppDelegate> delegate = std::make_unique<AppDelegate>(&order);
};
