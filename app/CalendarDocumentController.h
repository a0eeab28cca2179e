#pragma once

#include "document/DocumentError.h"
#include "editing/window/CalendarWindowHost.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class CalendarWindow;
class RecentDocuments;
class WindowOrder;

// The application's open documents, one window each, and the rules for
// making and opening them:
// - New gives a blank document; the alternate New offers the template
//   browser; an untitled document made at launch offers it only when the
//   setting "onLaunchNewDocumentAction" is 0. Offering it is no undo step.
// - Opening takes a package or its store file. A path in a trash folder is
//   refused with an alert; a package already open comes forward (however its
//   path was spelled); a document of the previous generation gives error 1;
//   when the only open document is a blank, unedited, untitled one, it gives
//   way to the opened one.
// - Documents opened and saved join the recent documents.
// The last window closed ends the run.
class CalendarDocumentController : public QObject, public CalendarWindowHost
{
    Q_OBJECT
public:
    struct OpenOutcome
    {
        // Null when nothing opened: refused, declined at the version check, or failed.
        CalendarWindow *window = nullptr;
        std::optional<DocumentError> error;
    };

    CalendarDocumentController(const CommandTable &applicationCommands, RecentDocuments &recent,
                               const WindowOrder *order, QObject *parent = nullptr);
    ~CalendarDocumentController() override;

    QList<CalendarWindow *> windows() const;
    // The document window the user brought forward last.
    CalendarWindow *frontmostWindow() const;
    RecentDocuments &recentDocuments() const { return m_recent; }

    // Headless runs offer no template browser.
    void setOffersTemplates(bool offers) { m_offersTemplates = offers; }

    void newDocument();
    void alternateNewDocument();
    CalendarWindow *openUntitledDocumentAndDisplay();

    OpenOutcome openDocumentWithContentsOfPath(const QString &path);
    // The Open panel, then the chosen document; errors are shown.
    void openDocument();
    // Opens and shows errors.
    void openDocumentShowingErrors(const QString &path);

    // The alert that refuses a document in a trash folder.
    static void presentFileInTrash(const QString &path);

    // Closes every window, front to back, each asking about its changes;
    // false as soon as one stays open.
    bool closeAllDocuments();

    // CalendarWindowHost
    const CommandTable &applicationCommands() const override { return m_applicationCommands; }
    void documentWasSaved(CalendarDocument &document) override;
    void replaceDocument(CalendarWindow &window, std::unique_ptr<CalendarDocument> document) override;
    bool hasOtherWindows(const CalendarWindow &window) const override;

Q_SIGNALS:
    // A window was made; it is not shown yet.
    void windowOpened(CalendarWindow *window);
    void windowsChanged();
    void lastWindowClosed();

private:
    CalendarWindow *showDocument(std::unique_ptr<CalendarDocument> document);
    CalendarWindow *windowOfPackage(const QString &packagePath) const;

    const CommandTable &m_applicationCommands;
    RecentDocuments &m_recent;
    const WindowOrder *m_order;
    QList<QPointer<CalendarWindow>> m_windows;
    bool m_inNewDocument = false;
    bool m_inAlternateNewDocument = false;
    bool m_offersTemplates = true;
};
