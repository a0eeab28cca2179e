/*
 * Connects the application's side services to its delegate. The constructor fills the command
 * table, sets the launch hooks and listens for requests to show the picture browser; the work
 * itself runs later, when one of these is called. The lambdas keep a pointer to this object, so it
 * must outlive their use. The browser is null until its launch hook has run, and code that may run
 * earlier has to allow for that.
 */
#include "app/services/ApplicationServices.h"

#include "app/AppDelegate.h"
#include "app/pictures/PictureBrowser.h"
#include "app/services/AboutBox.h"
#include "app/services/DebugCommands.h"
#include "app/services/ViewToggles.h"
#include "app/update/UpdateConstants.h"
#include "document/DocumentConstants.h"
#include "editing/window/CalendarWindow.h"
#include "exchange/legacy/LegacyConstants.h"
#include "platform/commands/CommandTable.h"
#include "platform/files/ProgramData.h"
#include "platform/files/UserPictureLibrary.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/LocalizedString.h"

ApplicationServices::ApplicationServices(AppDelegate &delegate)
    : m_frontDocumentKeys(delegate.documentController())
    , m_update(UserSettings::standard())
    , m_help(ProgramData::path(QStringLiteral("help")))
{
    // Registered before the commands and hooks that can start a check are in place.
    UpdateHandler::registerDefaults(UserSettings::standard());
    QObject::connect(&m_update, &UpdateHandler::checked, &m_update,
                     [this](const ReleaseCheck &check) { m_updateAlert.present(check); });
    addCommands(delegate);

    LaunchHooks &hooks = delegate.hooks();
    // The hooks are only stored here. The browser is made when the hook is called, not in this
    // constructor.
    hooks.preparePictureBrowser = [this] { m_browser = std::make_unique<PictureBrowser>(); };
    hooks.installDefaultPictureLibrary = [this] { installPictureLibrary(); };
    hooks.startUpdateCheck = [this] { m_update.performUpdateCheck(); };
    // A request that comes before the browser exists is dropped, not kept for later.
    m_showBrowserObserver = NotificationCenter::defaultCenter().addObserver(
        showiMediaBrowserNotification, nullptr, [this](const Notification &) {
            if (m_browser)
                m_browser->showBrowser();
        });
}

// A default-made QFuture counts as finished, so the wait returns at once when no copy was started.
ApplicationServices::~ApplicationServices()
{
    // The copy touches only files, but it must not outlive the run.
    m_libraryInstall.waitForFinished();
}

void ApplicationServices::addCommands(AppDelegate &delegate)
{
    CommandTable &table = delegate.applicationCommands();
    ViewToggles::addCommands(table, UserSettings::standard());
    m_help.addCommands(table);
    table.add(QStringLiteral("checkForUpdates:"),
              [] { NotificationCenter::defaultCenter().post(UpdateHandlerCheckForUpdateNowNotification); },
              // Without an address the item would do nothing, so it is off.
              [this] { return m_update.canCheckNow(); });
    table.add(QStringLiteral("aboutOrvane:"), [] { AboutBox::aboutBox().showAbout(); });

    // The browser actions use m_browser without a test of their own, so these commands must stay
    // disabled while it is null.
    const auto hasBrowser = [this] { return m_browser != nullptr; };
    table.addValidated(
        QStringLiteral("toggleMediaBrowser:"), [this] { m_browser->toggle(); },
        [this] {
            // The title names what the command would do next: hide while the browser is visible,
            // otherwise show, also before it is made.
            const bool shown = m_browser && m_browser->isVisible();
            return CommandState{m_browser != nullptr,
                                ovString(shown ? QStringLiteral("HideMediaBrowser") : QStringLiteral("ShowMediaBrowser")),
                                std::nullopt};
        });
    table.add(QStringLiteral("showMediaBrowser:"), [this] { m_browser->showBrowser(); }, hasBrowser);

    // Captured by reference below, so the controller must outlive the commands. The front window
    // is looked up when a command asks for it, and without one the answer is null.
    CalendarDocumentController &documents = delegate.documentController();
    DebugCommands::addCommands(
        table,
        [&documents]() -> CalendarDocument * {
            CalendarWindow *front = documents.frontmostWindow();
            return front ? &front->document() : nullptr;
        },
        [this] {
            if (m_browser)
                m_browser->reloadIfVisible();
        });
}

void ApplicationServices::installPictureLibrary()
{
    // Creates the library folder if needed; copy() refuses a destination that does not exist. With
    // an empty path no copy starts and the future stays in its finished state.
    const QString library = userOrvanePicturesPath(CreateIfMissing::Yes);
    if (library.isEmpty())
        return;
    // The future is kept so that the destructor can wait for the copy and callers can read its
    // report.
    m_libraryInstall = PictureLibraryInstall::start(PictureLibraryInstall::defaultSource(), library);
}
