/*
 * Runs a publication in two steps. runPublishOptions shows the sheet, checks the destination, and
 * keeps the confirmed options and the site's address in members; startUpload later builds its job
 * from them, so it needs a confirmed sheet first. startUpload returns only after the upload has
 * ended and the finishing sheet is answered. Meanwhile exportOkCancel can come in from the status
 * panel and reaches the task through m_task.
 */
#include "exchange/publish/PublishController.h"

#include "exchange/calendars/CredentialStore.h"
#include "exchange/export/ExportControllers.h"
#include "exchange/publish/PublishDestination.h"
#include "exchange/publish/QtPublishPanels.h"
#include "platform/prompt/Prompter.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QDesktopServices>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

// storedOptions finds the values of earlier sessions under these names, so renaming one loses what
// was kept.
const QString AddressKey = QStringLiteral("publishServerAddress");
const QString UserKey = QStringLiteral("publishUserName");
const QString DestinationKey = QStringLiteral("publishDestinationFolder");

// Enough failures to recognise them by; the rest are counted.
constexpr int FailuresShown = 8;
// How often the status panel is let respond while the upload runs.
constexpr int PanelPollMilliseconds = 50;

QString publishString(const char *key)
{
    return ovString(QLatin1String(key));
}

// At most nine lines: with 11 failures, eight are listed and the last line counts the other 3.
QString failureList(const QStringList &failures)
{
    QStringList shown = failures.mid(0, FailuresShown);
    if (failures.size() > FailuresShown)
        shown << stringWithFormat(publishString("PublishMoreFailures"), {int(failures.size() - FailuresShown)});
    return shown.join(u'\n');
}

} // namespace

PublishController::PublishController(ExportControllers &hub)
    : m_hub(hub)
{
    // setTransport replaces the whole account, this limit included.
    m_transport.timeoutMilliseconds = PublishTask::StallMilliseconds;
    m_hub.setPublisher(this);
}

PublishController::~PublishController()
{
    // Leaves the hub without a pointer to a destroyed publisher. The hub must therefore outlive
    // this object.
    m_hub.setPublisher(nullptr);
}

// Panels that were given win, even after the window ones have been made; the latter are created at
// first need and then reused.
PublishPanels &PublishController::panels()
{
    if (m_panels)
        return *m_panels;
    if (!m_windowPanels)
        m_windowPanels = std::make_unique<QtPublishPanels>();
    return *m_windowPanels;
}

CredentialStore &PublishController::credentials()
{
    if (m_credentials)
        return *m_credentials;
    // Made only when no store was given, so a controller with its own store never creates the
    // keyring one.
    if (!m_keyring)
        m_keyring = std::make_unique<KeychainCredentialStore>();
    return *m_keyring;
}

UserSettings &PublishController::userSettings() const
{
    return m_userSettings ? *m_userSettings : UserSettings::standard();
}

QWidget *PublishController::window() const
{
    return m_hub.calendarView() ? m_hub.calendarView()->window() : nullptr;
}

// Starts from the transport settings and replaces only the address and user. Saving and looking up
// a password both take their name from here, so the two must keep building the account alike.
DavAccount PublishController::account(const PublishOptions &options) const
{
    DavAccount account = m_transport;
    account.address = QUrl(options.address.trimmed());
    account.user = options.user;
    return account;
}

PublishOptions PublishController::storedOptions()
{
    PublishOptions options;
    options.address = userSettings().stringForKey(AddressKey);
    options.user = userSettings().stringForKey(UserKey);
    options.destination = userSettings().stringForKey(DestinationKey);
    // Without both an address and a user there is no account to look up, so the credential store
    // is not asked. A password that is not found becomes an empty one.
    if (!options.address.isEmpty() && !options.user.isEmpty())
        options.password = credentials().password(account(options).name()).value_or(QString());
    return options;
}

// Failing to store the password only brings a warning; the other options are already kept by then
// and the caller carries on.
void PublishController::keepOptions(const PublishOptions &options)
{
    userSettings().setObject(options.address.trimmed(), AddressKey);
    userSettings().setObject(options.user, UserKey);
    userSettings().setObject(options.destination, DestinationKey);
    if (credentials().setPassword(account(options).name(), options.password))
        return;
    // The upload goes on with the password it has; the next one asks again.
    AlertRequest request;
    request.messageText = publishString("PublishPasswordNotKeptTitle");
    request.informativeText = publishString("PublishPasswordNotKeptMsg");
    request.style = AlertStyle::Warning;
    request.window = window();
    Prompter::current().runAlert(request);
}

// On false, whether the sheet was cancelled or the destination refused, the stored settings,
// m_options and m_siteUrl keep their earlier values.
bool PublishController::runPublishOptions(WebExportSettings &settings, const QStringList &pageNames, QWidget *window)
{
    PublishOptions options = storedOptions();
    // Tests the values standing in the sheet, passed in as asked, rather than the stored ones, so
    // an account can be tried before it is kept.
    const PublishPanels::AccountCheck check = [this](const PublishOptions &asked, const DavStop &stop) {
        return PublishTask::checkAccount(account(asked), asked.password, &stop);
    };
    if (!panels().runOptionsSheet(options, settings, pageNames, check,
                                  [this] { m_hub.webExportController().openAdvancedOptions(); }, window))
        return false;
    // Holds either the destination or the text that says why it was refused. This comes before
    // keepOptions so that a refused address or folder is not saved.
    const std::variant<PublishDestination, QString> destination = PublishDestination::make(options.address, options.destination);
    if (const QString *refused = std::get_if<QString>(&destination)) {
        AlertRequest request;
        request.messageText = publishString("PublishDestinationRefusedTitle");
        request.informativeText = *refused;
        request.style = AlertStyle::Critical;
        request.window = window;
        Prompter::current().runAlert(request);
        return false;
    }
    keepOptions(options);
    m_options = options;
    m_siteUrl = std::get<PublishDestination>(destination).siteUrl();
    return true;
}

// The one button has two meanings. During an upload it only asks the task to stop and leaves the
// panel up; startUpload takes it down once run() returns. Otherwise it closes the panel.
void PublishController::exportOkCancel()
{
    if (m_task && m_task->isRunning()) {
        StatusPanel &panel = m_hub.statusPanel();
        panel.setMessage(publishString("PublishCanceling"));
        m_task->cancel();
        return;
    }
    m_hub.statusPanel().orderOut();
}

void PublishController::startUpload(const QString &indexPath, const QStringList &files)
{
    // Nothing to send means no panel and no finishing sheet, and lastResult() stays that of the
    // upload before.
    if (files.isEmpty())
        return;
    // Reset on leaving the method, so the sequence also covers the finishing sheet.
    const QScopedValueRollback<bool> inSequence(m_inUploadSequence, true);
    StatusPanel &panel = m_hub.statusPanel();
    panel.orderOut();
    panel.reset(StatusPanel::Bar::Determinate);
    panel.setDeterminate(files.size());
    panel.setMessage(stringWithFormat(publishString("PublishStatusMsg"), {int(files.size())}));
    panel.show(window());

    PublishJob job;
    job.account = account(m_options);
    job.password = m_options.password;
    job.destination = m_options.destination;
    job.indexPath = indexPath;
    job.files = files;
    PublishTask task(job);
    // m_task points to a local object. Being declared after the task, this rollback is destroyed
    // first and m_task no longer points to it when the task goes.
    const QScopedValueRollback<PublishTask *> running(m_task, &task);
    task.onProgress = [&panel, &task](const PublishTask::Progress &progress) {
        // A report that comes once the task has stopped running must not write over the panel's
        // message.
        if (!task.isRunning())
            return;
        // The text counts down while the bar counts up: with 3 of 10 files done it says 7 and the
        // bar stands at 3.
        panel.setMessage(stringWithFormat(publishString("PublishStatusMsg"), {progress.filesTotal - progress.filesDone}));
        panel.setValue(progress.filesDone);
    };
    // The panel answers its button only when polled; the upload itself runs on the event loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&panel] { panel.poll(); });
    poll.start(PanelPollMilliseconds);
    // Returns when the upload is over; until then the progress handler and the timer use the
    // locals above by reference.
    m_lastResult = task.run();
    poll.stop();
    panel.orderOut();
    showFinished(m_lastResult);
}

void PublishController::showFinished(const PublishTask::Result &result)
{
    AlertRequest request;
    request.window = window();
    if (result.succeeded()) {
        request.messageText = publishString("PublishFinishedTitle");
        request.informativeText = stringWithFormat(publishString("PublishFinishedMsg"), {result.total});
        request.style = AlertStyle::Informational;
    } else {
        request.messageText = stringWithFormat(publishString("PublishIncompleteTitle"), {result.uploaded, result.total});
        // Several reasons can apply at once, such as a cancelled upload that already had failures;
        // each becomes a paragraph of its own.
        QStringList told;
        if (result.stop == PublishTask::Stop::Cancelled)
            told << publishString("PublishCancelledMsg");
        if (result.stop == PublishTask::Stop::Authentication)
            told << publishString("PublishNoAccountMsg");
        if (!result.failures.isEmpty())
            told << failureList(result.failures);
        request.informativeText = told.join(QStringLiteral("\n\n"));
        // Critical only when nothing arrived; 3 files of 10 give a warning.
        request.style = result.uploaded == 0 ? AlertStyle::Critical : AlertStyle::Warning;
    }
    request.buttons = {ovString(QStringLiteral("OK"))};
    // With no file uploaded there is no site to offer, and OK is the only button. The test for the
    // second answer below relies on this order of buttons.
    if (result.uploaded > 0)
        request.buttons << publishString("PublishViewSiteButton");
    if (Prompter::current().runAlert(request) == AlertAnswer::Second)
        QDesktopServices::openUrl(m_siteUrl);
}
