#pragma once

#include "app/ApplicationCommands.h"
#include "app/CalendarDocumentController.h"
#include "app/DocumentExchange.h"
#include "app/RecentDocuments.h"

#include <QObject>
#include <QStringList>

#include <functional>

class WindowOrder;

// The steps of launching that later parts of the program fill in; an empty
// step is skipped.
struct LaunchHooks
{
    // After launching has finished, in this order.
    std::function<void()> preparePictureBrowser;
    std::function<void()> installDefaultPictureLibrary;
    std::function<void()> startupInspectors;
    std::function<void()> startUpdateCheck;
    std::function<void()> showFirstRunPanel;
    // At the end of the run, unless it ended early.
    std::function<void()> saveInspectorStates;
};

// The application's launch, its document requests and its end:
// - Before launching finishes the value converters and every user setting
//   with its default are registered.
// - After it the picture browser, the check for a locked volume (there is
//   none here), the first run's picture library, the inspectors and the
//   update check come first; then the documents handed over meanwhile open,
//   in order, or, when none was and the setting "onLaunchNewDocumentAction"
//   is not 2, one untitled document; the first-run panel comes last.
// - A document that does not open is reported and the others still open.
// - Quitting asks each edited document first; closing the last window quits.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    explicit AppDelegate(const WindowOrder *order, QObject *parent = nullptr);

    LaunchHooks &hooks() { return m_hooks; }
    CalendarDocumentController &documentController() { return m_controller; }
    RecentDocuments &recentDocuments() { return m_recent; }
    // The commands no document answers; services add theirs before launching.
    CommandTable &applicationCommands() { return m_commands.table(); }
    DocumentExchange &documentExchange() { return m_exchange; }

    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    bool hasFinishedLaunching() const { return m_finishedLaunching; }

    // Before launching has finished the paths wait; after it they open at once.
    void openFiles(const QStringList &paths);
    // The paths that did not open, in order.
    QStringList failedPaths() const { return m_failedPaths; }

    // Quits once every document agreed to close.
    void terminate();

Q_SIGNALS:
    // The run is over; the application's event loop ends.
    void terminated();

private:
    void openDeferredFiles();
    void applicationWillTerminate();

    LaunchHooks m_hooks;
    ApplicationCommands m_commands;
    RecentDocuments m_recent;
    CalendarDocumentController m_controller;
    DocumentExchange m_exchange;
    QStringList m_deferredFilesToOpen;
    QStringList m_failedPaths;
    bool m_finishedLaunching = false;
    bool m_terminated = false;
};
