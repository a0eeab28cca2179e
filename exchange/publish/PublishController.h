#pragma once

#include "exchange/calendars/DavAccount.h"
#include "exchange/publish/PublishPanels.h"
#include "exchange/publish/PublishTask.h"
#include "exchange/web/WebPublisher.h"

#include <QUrl>

#include <memory>

class CredentialStore;
class ExportControllers;
class UserSettings;

// Publishes a web export to a WebDAV folder: the options sheet with the
// account and the destination, then the upload under the hub's status panel
// (files counted, Cancel aborting what is in flight), then a finishing sheet
// that tells how many files arrived, names every failure and offers to view
// the site. The address, user and folder are kept in the user settings, the
// password in the credential store. Fills the hub's publishing place while
// it lives.
class PublishController : public WebPublisher
{
public:
    explicit PublishController(ExportControllers &hub);
    ~PublishController() override;
    PublishController(const PublishController &) = delete;
    PublishController &operator=(const PublishController &) = delete;

    // The upload, from its start to the finishing sheet.
    bool isInExportingSequence() const override { return m_inUploadSequence; }
    // The status panel's button: cancels a running upload.
    void exportOkCancel() override;

    bool runPublishOptions(WebExportSettings &settings, const QStringList &pageNames, QWidget *window) override;
    void startUpload(const QString &indexPath, const QStringList &files) override;

    // The sheet asks through the window dialogs, and passwords go to the
    // desktop keyring, unless others are given (not owned).
    void setPanels(PublishPanels *panels) { m_panels = panels; }
    void setCredentialStore(CredentialStore *store) { m_credentials = store; }
    void setUserSettings(UserSettings *settings) { m_userSettings = settings; }
    // The trust, the test switch for plain http and the stall limit every
    // account gets; its address and user are not used.
    void setTransport(const DavAccount &transport) { m_transport = transport; }

    // The site of the last publication, for the browser.
    QUrl siteUrl() const { return m_siteUrl; }
    const PublishTask::Result &lastResult() const { return m_lastResult; }

private:
    DavAccount account(const PublishOptions &options) const;
    PublishOptions storedOptions();
    void keepOptions(const PublishOptions &options);
    PublishPanels &panels();
    CredentialStore &credentials();
    UserSettings &userSettings() const;
    QWidget *window() const;
    void showFinished(const PublishTask::Result &result);

    ExportControllers &m_hub;
    PublishPanels *m_panels = nullptr;
    std::unique_ptr<PublishPanels> m_windowPanels;
    CredentialStore *m_credentials = nullptr;
    std::unique_ptr<CredentialStore> m_keyring;
    UserSettings *m_userSettings = nullptr;
    DavAccount m_transport;
    // The options confirmed last, for the upload that follows.
    PublishOptions m_options;
    PublishTask *m_task = nullptr;
    PublishTask::Result m_lastResult;
    QUrl m_siteUrl;
    bool m_inUploadSequence = false;
};
