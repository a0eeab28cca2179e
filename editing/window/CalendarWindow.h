#pragma once

#include "document/commands/DocumentWindowServices.h"
#include "platform/bindings/BindingObservation.h"
#include "platform/commands/CommandRouter.h"
#include "widgets/toolbar/KWToolbarItemValidation.h"
#include "widgets/toolbar/SendAction.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class CalendarDocument;
class CalendarWindowHost;
class DefaultAppearanceCommands;
class DocumentBottomBar;
class DocumentToolbarItems;
class DocumentWindowCommands;
class ElementCommands;
class EventListWindowPart;
class KeyPathObserver;
class KWToolbar;
class LayoutCommands;
class OVScrollView;
class PageStyleCommands;
class TextEditingCommands;
class DisplayItemController;
class QtGoToDatePanel;

// The window of one document: the toolbar, the page in the middle with the
// event list beside it, and the bar under it. It owns its document. Its commands go through one router:
// the focused view, then the document, then the application. Closing an
// edited document asks first whether to save it.
class CalendarWindow : public QMainWindow,
                       public DocumentWindowServices,
                       public ActionTarget,
                       public KWToolbarItemValidation
{
    Q_OBJECT
public:
    CalendarWindow(std::unique_ptr<CalendarDocument> document, CalendarWindowHost &host, QWidget *parent = nullptr);
    ~CalendarWindow() override;

    CalendarDocument &document() const { return *m_document; }
    const CommandRouter &router() const { return m_router; }
    const CommandTable &documentCommands() const;
    KWToolbar *toolbar() const { return m_toolbar; }
    DocumentBottomBar *bottomBar() const { return m_bottomBar; }
    OVScrollView *scrollView() const { return m_scrollView; }
    // The event list beside the page.
    EventListWindowPart &eventList() const { return *m_eventList; }
    DisplayItemController &displayItemController() const;

    // The document window the user works in, even while a panel has the
    // keyboard: the font and colour panels act on its selection.
    static CalendarWindow *mainWindow();
    // The font and colour panels show the selection of the view with the
    // keyboard; the toolbar's items follow the selection and the focus.
    void updatePanels();
    // Writes back a title being edited in the window, as the keyboard moving
    // to the page would.
    void endTextEditing();

    // The window's place: the document's stored one, else cascaded from
    // `reference` (the front other document window), else the screen's
    // top-left.
    void placeWindow(const QWidget *reference);

    // The window commands behind the menus.
    bool saveDocument();
    bool saveDocumentAs();
    void revertDocumentToSaved();
    void printDocument();
    void runPageLayout();
    // The template browser, to give a new document's first layout its look.
    void applyTemplateToCurrLayout();
    // Closes without the save question: the document was read again, or it
    // is a blank one giving way.
    void closeWithoutAsking();

    // DocumentWindowServices
    QRectF visibleRect() const override;
    void focusPageView() override;
    bool isPageViewFocused() const override;
    GoToDatePanel &goToDatePanel() override;

    // ActionTarget and KWToolbarItemValidation: the toolbar's items go
    // through the router like the menus.
    bool respondsToActionNamed(const QString &action) const override;
    bool performActionNamed(const QString &action, QObject *sender) override;
    bool validateToolbarItem(const KWToolbarItem &item) const override;

Q_SIGNALS:
    // The page has been drawn on screen for the first time, with its
    // pictures (none still being decoded for it).
    void pageDrawn();
    // The window closed; it goes at the next turn of the event loop.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<const CommandTable *> responderChain() const;
    // The view with the keyboard in this window, even while it is not the active one.
    QWidget *focusedView() const;
    void becameMain();
    void selectionOrFocusChanged();
    bool noteSaved(bool saved);
    void synchronizeWindowTitleWithDocumentName();
    void currentLayoutChanged();
    void showCurrentLayoutInToolbar();
    void noteWindowRect();
    void performPagePopUpItem(int tag);
    void notePageDrawn();

    std::unique_ptr<CalendarDocument> m_document;
    CalendarWindowHost &m_host;
    CommandRouter m_router;
    std::unique_ptr<DocumentWindowCommands> m_commands;
    std::unique_ptr<DocumentToolbarItems> m_toolbarItems;
    std::unique_ptr<QtGoToDatePanel> m_goToDatePanel;
    KWToolbar *m_toolbar = nullptr;
    OVScrollView *m_scrollView = nullptr;
    DocumentBottomBar *m_bottomBar = nullptr;
    std::unique_ptr<KeyPathObserver> m_currentLayout;
    BindingObservation m_currentLayoutObservation;
    std::unique_ptr<EventListWindowPart> m_eventList;
    std::unique_ptr<ElementCommands> m_elementCommands;
    std::unique_ptr<PageStyleCommands> m_pageCommands;
    std::unique_ptr<TextEditingCommands> m_textCommands;
    std::unique_ptr<LayoutCommands> m_layoutCommands;
    std::unique_ptr<DefaultAppearanceCommands> m_appearanceCommands;
    bool m_closeApproved = false;
    bool m_pageDrawn = false;
};
