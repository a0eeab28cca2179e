#pragma once

#include "app/FrontDocumentKeys.h"
#include "app/pictures/PictureLibraryInstall.h"
#include "app/services/HelpDocuments.h"
#include "app/update/UpdateAlert.h"
#include "app/update/UpdateHandler.h"
#include "platform/notify/NotificationObserver.h"

#include <QFuture>

#include <memory>

class AppDelegate;
class PictureBrowser;

// What the application offers beside its documents, put in place before it
// launches: the View menu's switches, the Help menu (help pages, links,
// update check, about window), the Debug menu's commands, the picture
// browser (made at the first step of launching), the default picture
// library on the first run, the update check at launch, and the document
// keys pressed in the floating windows (the panels, the browser), which go
// to the front document (FrontDocumentKeys).
class ApplicationServices
{
public:
    explicit ApplicationServices(AppDelegate &delegate);
    ~ApplicationServices();
    ApplicationServices(const ApplicationServices &) = delete;
    ApplicationServices &operator=(const ApplicationServices &) = delete;

    UpdateHandler &updateHandler() { return m_update; }
    HelpDocuments &help() { return m_help; }
    // Null before launching made it.
    PictureBrowser *pictureBrowser() const { return m_browser.get(); }
    // The first run's copy of the picture library (finished when there was none).
    QFuture<PictureLibraryInstall::Report> pictureLibraryInstall() const { return m_libraryInstall; }

private:
    void addCommands(AppDelegate &delegate);
    void installPictureLibrary();

    FrontDocumentKeys m_frontDocumentKeys;
    UpdateHandler m_update;
    UpdateAlert m_updateAlert;
    HelpDocuments m_help;
    std::unique_ptr<PictureBrowser> m_browser;
    QFuture<PictureLibraryInstall::Report> m_libraryInstall;
    NotificationObserver m_showBrowserObserver;
};
