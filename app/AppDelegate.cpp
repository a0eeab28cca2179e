#include "app/AppDelegate.h"

#include "app/ApplicationMenus.h"
#include "document/DocumentClasses.h"
#include "elements/ElementValueTransformers.h"
#include "editing/window/CalendarWindow.h"
#include "model/ModelConstants.h"
#include "model/OVDefaults.h"
#include "platform/bindings/PlatformValueTransformers.h"
#include "platform/settings/UserSettings.h"

namespace {

void run(const std::function<void()> &step)
{
    if (step)
        step();
}

const QString OV500FirstRun = QStringLiteral("OV500FirstRun");

} // namespace

AppDelegate::AppDelegate(const WindowOrder *order, QObject *parent)
    : QObject(parent)
    , m_recent(UserSettings::standard())
    , m_controller(m_commands.commands(), m_recent, order)
    , m_exchange(m_controller, m_commands.table())
{
    m_commands.setUp(m_controller, [this] { terminate(); });
    connect(&m_controller, &CalendarDocumentController::windowOpened, this,
            [this](CalendarWindow *window) { ApplicationMenus::install(*window, m_controller); });
    connect(&m_controller, &CalendarDocumentController::lastWindowClosed, this, [this] {
        if (m_finishedLaunching)
            applicationWillTerminate();
    });
}

void AppDelegate::applicationWillFinishLaunching()
{
    // The converters and the settings exist before any window binds to them.
    registerPlatformValueTransformers();
    registerElementValueTransformers();
    SetupOVDefaults();
    // Before any document: an entity class whose attributes do not fit the
    // model stops the program here rather than reading nothing later.
    registerDocumentClasses();
}

void AppDelegate::applicationDidFinishLaunching()
{
    run(m_hooks.preparePictureBrowser);
    // The program never runs from a locked volume it should first be copied
    // from: there is nothing to check.
    const bool firstRun = !UserSettings::standard().boolForKey(OV500FirstRun);
    if (firstRun)
        run(m_hooks.installDefaultPictureLibrary);
    run(m_hooks.startupInspectors);
    run(m_hooks.startUpdateCheck);
    m_finishedLaunching = true;
    if (!m_deferredFilesToOpen.isEmpty())
        openDeferredFiles();
    else if (UserSettings::standard().integerForKey(OVOnLaunchNewDocumentAction) != 2)
        m_controller.openUntitledDocumentAndDisplay();
    else
        // No untitled document is wanted, and a program without a window
        // cannot be reached: the user chooses a document instead.
        m_controller.openDocument();
    if (firstRun) {
        run(m_hooks.showFirstRunPanel);
        UserSettings::standard().setBool(true, OV500FirstRun);
    }
    // Nothing opened (all refused, or none chosen): the run has nothing to show.
    if (m_controller.windows().isEmpty())
        applicationWillTerminate();
}

void AppDelegate::openFiles(const QStringList &paths)
{
    m_deferredFilesToOpen.append(paths);
    if (m_finishedLaunching)
        openDeferredFiles();
}

void AppDelegate::openDeferredFiles()
{
    const QStringList paths = std::exchange(m_deferredFilesToOpen, {});
    for (const QString &path : paths) {
        const CalendarDocumentController::OpenOutcome outcome = m_controller.openDocumentWithContentsOfPath(path);
        if (outcome.error) {
            m_failedPaths.append(path);
            outcome.error->present();
        }
    }
}

void AppDelegate::terminate()
{
    if (m_controller.closeAllDocuments()) {
        applicationWillTerminate();
        return;
    }
    // A window waits for its import to end, which its close cancelled: the
    // quit starts over once it has.
    if (m_exchange.closingWaits())
        m_exchange.afterClosingWaits([this] { terminate(); });
}

void AppDelegate::applicationWillTerminate()
{
    if (std::exchange(m_terminated, true))
        return;
    run(m_hooks.saveInspectorStates);
    UserSettings::standard().synchronize();
    Q_EMIT terminated();
}
