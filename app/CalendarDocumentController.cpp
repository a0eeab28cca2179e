/*
 * Holds the open document windows in one list and takes each document, new, opened or replacing
 * another, through showDocument, which makes its window, places it, lists it and shows it. The
 * list keeps guarded pointers, so the other methods read it through windows(), which drops entries
 * whose window is gone. Which window counts as the front one comes from the window order if there
 * is one, else from the list itself. Opening a path runs in fixed steps: find the package, look
 * for a window that already shows it, and only then load it. Results travel back as an
 * OpenOutcome, and openDocumentShowingErrors turns its error into something the user sees.
 */
#include "app/CalendarDocumentController.h"

#include "app/DocumentLocation.h"
#include "app/RecentDocuments.h"
#include "app/WindowOrder.h"
#include "document/CalendarDocument.h"
#include "document/DocumentConstants.h"
#include "document/DocumentLifecycle.h"
#include "editing/window/CalendarWindow.h"
#include "model/ModelConstants.h"
#include "platform/prompt/Prompter.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QFileInfo>
#include <QScopedValueRollback>

#include <algorithm>

CalendarDocumentController::CalendarDocumentController(const CommandTable &applicationCommands,
                                                       RecentDocuments &recent, const WindowOrder *order,
                                                       QObject *parent)
    : QObject(parent)
    , m_applicationCommands(applicationCommands)
    , m_recent(recent)
    , m_order(order)
{
}

CalendarDocumentController::~CalendarDocumentController()
{
    // Each connection is cut before its window is deleted: a closed signal sent on the way out
    // would run the lambda of showDocument, which removes entries from the list this loop is
    // walking.
    for (const QPointer<CalendarWindow> &window : std::as_const(m_windows)) {
        if (window) {
            window->disconnect(this);
            delete window;
        }
    }
}

QList<CalendarWindow *> CalendarDocumentController::windows() const
{
    QList<CalendarWindow *> open;
    for (const QPointer<CalendarWindow> &window : m_windows)
        if (window)
            open.append(window);
    return open;
}

bool CalendarDocumentController::hasOtherWindows(const CalendarWindow &window) const
{
    const QList<CalendarWindow *> open = windows();
    return std::any_of(open.cbegin(), open.cend(), [&window](const CalendarWindow *other) { return other != &window; });
}

CalendarWindow *CalendarDocumentController::frontmostWindow() const
{
    const QList<CalendarWindow *> open = windows();
    // Only visible windows count here. When the order names none of ours, or there is no order,
    // the window made last is the answer: with A, B and C listed in that order, C.
    if (m_order) {
        for (QWidget *window : m_order->visibleWindowsInOrder())
            if (auto *document = qobject_cast<CalendarWindow *>(window); document && open.contains(document))
                return document;
    }
    return open.isEmpty() ? nullptr : open.last();
}

// New -------------------------------------------------------------------------------

void CalendarDocumentController::newDocument()
{
    // The rollback restores the flag on every way out, so it is true only while the document is
    // being made.
    const QScopedValueRollback inNew(m_inNewDocument, true);
    openUntitledDocumentAndDisplay();
}

void CalendarDocumentController::alternateNewDocument()
{
    // Both flags are set while newDocument runs. openUntitledDocumentAndDisplay looks at this one
    // first, so the template browser is offered although m_inNewDocument is true as well.
    const QScopedValueRollback inAlternate(m_inAlternateNewDocument, true);
    newDocument();
}

CalendarWindow *CalendarDocumentController::openUntitledDocumentAndDisplay()
{
    const qint64 action = UserSettings::standard().integerForKey(OVOnLaunchNewDocumentAction);
    CalendarWindow *window = showDocument(DocumentLifecycle::makeUntitledDocument());
    // With the setting at 0, a call from outside the two New commands offers templates, New does
    // not, and the alternate New does. With the setting at 1 only the alternate New does.
    // m_offersTemplates can still turn the offer off in each case.
    const bool offerTemplates = m_inAlternateNewDocument || (action == 0 && !m_inNewDocument);
    if (offerTemplates && m_offersTemplates)
        window->applyTemplateToCurrLayout();
    return window;
}

// Open ------------------------------------------------------------------------------

CalendarDocumentController::OpenOutcome CalendarDocumentController::openDocumentWithContentsOfPath(const QString &path)
{
    // The front window and the count are taken before anything opens. After showDocument the count
    // would include the new window, and the test for a lone blank document further down could not
    // hold.
    CalendarWindow *front = frontmostWindow();
    const qsizetype openCount = windows().size();

    const DocumentLocation location = DocumentLocation::resolve(path);
    // The alert is shown here and the outcome stays empty, with neither window nor error, so a
    // caller that presents errors does not show a second message.
    if (location.kind == DocumentLocation::Kind::InTrash) {
        presentFileInTrash(path);
        return {};
    }
    if (std::optional<DocumentError> refusal = location.refusal(path))
        return {nullptr, refusal};
    // This has to come before the load, or one package would end up in two windows. Coming forward
    // this way leaves the recent documents as they are.
    if (CalendarWindow *open = windowOfPackage(location.packagePath)) {
        open->show();
        open->raise();
        open->activateWindow();
        return {open, std::nullopt};
    }

    DocumentOpenResult opened = DocumentLifecycle::open(location.packagePath);
    if (!opened.document)
        return {nullptr, opened.error};
    CalendarWindow *window = showDocument(std::move(opened.document));
    m_recent.noteNewRecentDocumentPath(location.packagePath);
    // The blank window closes only after the opened one is in the list. The other way round the
    // list would be empty for a moment and lastWindowClosed would be sent.
    if (front && openCount == 1 && DocumentLifecycle::isNewBlankUnedited(front->document()))
        front->close();
    return {window, std::nullopt};
}

void CalendarDocumentController::openDocument()
{
    FilePanelRequest request;
    request.allowedFileTypes = {OrvanePackageExtension};
    request.choosesDirectories = true;
    // The panel starts in the folder that holds the front document's package. An untitled document
    // has no path, and the request then keeps its default directory.
    if (const CalendarWindow *front = frontmostWindow(); front && !front->document().packagePath().isEmpty())
        request.directory = QFileInfo(front->document().packagePath()).absolutePath();
    if (const std::optional<QString> chosen = Prompter::current().runOpenPanel(request))
        openDocumentShowingErrors(*chosen);
}

void CalendarDocumentController::openDocumentShowingErrors(const QString &path)
{
    if (const OpenOutcome outcome = openDocumentWithContentsOfPath(path); outcome.error)
        outcome.error->present();
}

void CalendarDocumentController::presentFileInTrash(const QString &path)
{
    AlertRequest alert;
    alert.messageText =
        stringWithFormat(ovString(QStringLiteral("FileInTrashTitle")), {QFileInfo(path).completeBaseName()});
    alert.informativeText = ovString(QStringLiteral("FileInTrashMsg"));
    alert.buttons = {ovString(QStringLiteral("OK"))};
    Prompter::current().runAlert(alert);
}

CalendarWindow *CalendarDocumentController::windowOfPackage(const QString &packagePath) const
{
    for (CalendarWindow *window : windows()) {
        const QString open = window->document().packagePath();
        // Only the open document's path is resolved here, so packagePath must already be canonical
        // for a match. Untitled documents are skipped, as an empty path names no package.
        if (!open.isEmpty() && QFileInfo(open).canonicalFilePath() == packagePath)
            return window;
    }
    return nullptr;
}

// Windows ---------------------------------------------------------------------------

CalendarWindow *CalendarDocumentController::showDocument(std::unique_ptr<CalendarDocument> document)
{
    // Taken before the new window joins the list, since frontmostWindow could otherwise answer
    // with the new window itself.
    const CalendarWindow *reference = frontmostWindow();
    auto *window = new CalendarWindow(std::move(document), *this);
    window->placeWindow(reference);
    m_windows.append(window);
    // A closed window is gone for the document rules at once, though it is
    // deleted only at the next turn of the event loop.
    connect(window, &CalendarWindow::closed, this, [this, window] {
        // Entries that have become null go along with the closed window, so the test for an empty
        // list below counts only windows that still exist.
        m_windows.removeIf([window](const QPointer<CalendarWindow> &known) { return !known || known == window; });
        Q_EMIT windowsChanged();
        if (m_windows.isEmpty())
            Q_EMIT lastWindowClosed();
    });
    // Sent when the window is already in the list but before it is shown, so a listener such as
    // DocumentExchange has its part ready before the user can act on the window.
    Q_EMIT windowOpened(window);
    window->show();
    window->raise();
    window->activateWindow();
    Q_EMIT windowsChanged();
    return window;
}

bool CalendarDocumentController::closeAllDocuments()
{
    // A copy of the list, because each window that closes removes itself from m_windows during the
    // loop.
    QList<CalendarWindow *> open = windows();
    if (m_order) {
        QList<CalendarWindow *> ordered;
        for (QWidget *window : m_order->windowsInOrder())
            if (auto *document = qobject_cast<CalendarWindow *>(window); document && open.contains(document))
                ordered.append(document);
        open = ordered;
    }
    for (CalendarWindow *window : open)
        if (!window->close())
            return false;
    return true;
}

void CalendarDocumentController::documentWasSaved(CalendarDocument &document)
{
    m_recent.noteNewRecentDocumentPath(document.packagePath());
    Q_EMIT windowsChanged();
}

void CalendarDocumentController::replaceDocument(CalendarWindow &window, std::unique_ptr<CalendarDocument> document)
{
    // The new window stands, where the old one was, before the old one goes,
    // so the run goes on.
    showDocument(std::move(document))->setGeometry(window.geometry());
    window.closeWithoutAsking();
}
