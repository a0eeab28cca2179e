#include "editing/window/CalendarWindow.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "document/DocumentLifecycle.h"
#include "document/DocumentSaving.h"
#include "document/commands/QtGoToDatePanel.h"
#include "document/templates/TemplateController.h"
#include "editing/CalendarView.h"
#include "editing/DisplayItemController.h"
#include "editing/OVScrollView.h"
#include "editing/eventlist/CalendarEventArrayController.h"
#include "editing/eventlist/EventTableView.h"
#include "editing/window/CalendarWindowHost.h"
#include "editing/window/DocumentBottomBar.h"
#include "editing/window/DocumentCloseQuestion.h"
#include "editing/window/DocumentToolbarItems.h"
#include "editing/window/DefaultAppearanceCommands.h"
#include "editing/window/DocumentWindowCommands.h"
#include "editing/window/ElementCommands.h"
#include "editing/window/EventListSplit.h"
#include "editing/window/EventListWindowPart.h"
#include "editing/window/LayoutCommands.h"
#include "editing/window/OVIntervalNamesPopUpButton.h"
#include "editing/window/PageStyleCommands.h"
#include "editing/window/TextEditingCommands.h"
#include "editing/window/WindowPlacement.h"
#include "model/OVManagedObjectContext.h"
#include "platform/bindings/KeyPathObserver.h"
#include "platform/settings/UserSettings.h"
#include "platform/store/UndoRegistrationPause.h"
#include "platform/undo/UndoManager.h"
#include "widgets/toolbar/KWToolbar.h"
#include "model/Event.h"
#include "widgets/fontcolor/FontAndColorPanels.h"
#include "widgets/toolbar/KWToolbarItem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace {

QPointer<CalendarWindow> s_mainWindow;

const QString ToolbarDescriptionPath = QStringLiteral(":/toolbars/CalendarDocumentToolbar.plist");
constexpr QSize DefaultContentSize(900, 700);

// The last closed window's content size, kept as "{width, height}".
QSize lastClosedContentSize()
{
    const QStringList parts = UserSettings::standard()
                                  .stringForKey(LastClosedDocumentWindowSize)
                                  .remove(QLatin1Char('{'))
                                  .remove(QLatin1Char('}'))
                                  .split(QLatin1Char(','));
    if (parts.size() != 2)
        return {};
    return {parts[0].trimmed().toInt(), parts[1].trimmed().toInt()};
}

QString sizeString(const QSize &size)
{
    return QStringLiteral("{%1, %2}").arg(size.width()).arg(size.height());
}

} // namespace

CalendarWindow::CalendarWindow(std::unique_ptr<CalendarDocument> document, CalendarWindowHost &host, QWidget *parent)
    : QMainWindow(parent)
    , m_document(std::move(document))
    , m_host(host)
    , m_router([this] { return responderChain(); })
{
    setAttribute(Qt::WA_DeleteOnClose);
    setUnifiedTitleAndToolBarOnMac(true);
    m_commands = std::make_unique<DocumentWindowCommands>(*this);
    m_goToDatePanel = std::make_unique<QtGoToDatePanel>(this);
    m_document->setWindowServices(this);
    m_document->templateController()->setWindow(this);
    // A new document's template browser, cancelled, takes the document with
    // it; but the last window stays, blank, or the run would end under a user
    // who only turned the templates down.
    connect(
        m_document->templateController(), &TemplateController::documentMustClose, this,
        [this] {
            if (m_host.hasOtherWindows(*this))
                close();
        },
        Qt::QueuedConnection);

    m_toolbarItems = std::make_unique<DocumentToolbarItems>(*m_document, *this, [this](const QString &text) {
        if (m_eventList)
            m_eventList->controller().searchForStuff(text);
    });
    if (std::unique_ptr<KWToolbar> toolbar = KWToolbar::initWithWithFile(ToolbarDescriptionPath, this)) {
        m_toolbar = toolbar.release();
        m_toolbar->setToolbarDelegate(m_toolbarItems.get());
        m_toolbar->setActionTarget(this);
        m_toolbar->setMovable(false);
        addToolBar(Qt::TopToolBarArea, m_toolbar);
    }

    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_scrollView = new OVScrollView(*m_document, content);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    connect(&m_scrollView->calendarView(), &CalendarView::pageDrawn, this, &CalendarWindow::notePageDrawn);
    if (m_toolbarItems)
        m_toolbarItems->setElementAdder([this](ElementType type) { displayItemController().addDisplayItemOfType(int(type)); });
    m_bottomBar = new DocumentBottomBar(
        KeyPathLink(m_document.get()), [this](const QString &command) { m_router.perform(command); }, content);
    m_eventList = std::make_unique<EventListWindowPart>(*m_document, m_scrollView, content);
    m_eventList->table()->setWindowCommands(&m_router);
    column->addWidget(m_eventList->widget(), 1);
    m_bottomBar->showEventListShowing(m_eventList->split().isListShowing());
    connect(&m_eventList->split(), &EventListSplit::listShowingChanged, m_bottomBar,
            &DocumentBottomBar::showEventListShowing);
    column->addWidget(m_bottomBar);
    setCentralWidget(content);
    resize(DefaultContentSize);

    connect(m_bottomBar->intervalPopUpButton(), &OVIntervalNamesPopUpButton::itemChosen, this,
            &CalendarWindow::performPagePopUpItem);
    connect(m_document.get(), &CalendarDocument::intervalPopUpNeedsRebuild, m_bottomBar->intervalPopUpButton(),
            &OVIntervalNamesPopUpButton::rebuildMenu);
    connect(&m_document->changeCount(), &DocumentChangeCount::editedChanged, this, &QWidget::setWindowModified);
    connect(m_document.get(), &CalendarDocument::packagePathChanged, this,
            &CalendarWindow::synchronizeWindowTitleWithDocumentName);
    FontAndColorPanels &panels = FontAndColorPanels::shared();
    m_elementCommands = std::make_unique<ElementCommands>(*m_document, displayItemController());
    m_pageCommands = std::make_unique<PageStyleCommands>(displayItemController(), panels);
    m_textCommands = std::make_unique<TextEditingCommands>([this] { return focusedView(); }, panels);
    m_layoutCommands = std::make_unique<LayoutCommands>(*m_document);
    m_appearanceCommands = std::make_unique<DefaultAppearanceCommands>(
        *m_document, displayItemController(),
        [this] {
            if (isPageViewFocused())
                return DefaultAppearanceCommands::Focus::Page;
            if (m_eventList && focusedView() == m_eventList->table())
                return DefaultAppearanceCommands::Focus::EventList;
            return DefaultAppearanceCommands::Focus::Other;
        },
        *this);
    // The panels' choices go to the main window's selection, through its router.
    connect(&panels, &FontAndColorPanels::fontChosen, this, [this] {
        if (mainWindow() == this)
            m_router.perform(QStringLiteral("changeFont:"));
    });
    connect(&panels, &FontAndColorPanels::colorChosen, this, [this, &panels] {
        if (mainWindow() != this)
            return;
        // The colours of one drag in the panel after its first go into the
        // first's step: undoing it brings back the colour from before the drag.
        std::optional<UndoManager::RegistrationOff> sameStep;
        if (panels.continuesColorChoice())
            sameStep.emplace(m_document->undoManager());
        m_router.perform(QStringLiteral("changeColor:"));
    });
    connect(m_document.get(), &CalendarDocument::displayItemSelectionChanged, this,
            &CalendarWindow::selectionOrFocusChanged);
    connect(m_document.get(), &CalendarDocument::eventSelectionChanged, this, &CalendarWindow::selectionOrFocusChanged);
    connect(m_document.get(), &CalendarDocument::panelsNeedUpdate, this, &CalendarWindow::updatePanels);
    // The panels show what the document has again after an undo or a redo,
    // whichever window's keys brought it.
    for (auto step : {&UndoManager::didUndoChange, &UndoManager::didRedoChange})
        connect(m_document->undoManager(), step, this, [this] {
            if (mainWindow() == this)
                updatePanels();
        });
    connect(m_document.get(), &CalendarDocument::textEditingMustEnd, this, &CalendarWindow::endTextEditing);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now->window() == this)
            selectionOrFocusChanged();
    });

    // At once, not at the end of the turn: printing right after a change of
    // layout takes the new layout's print info.
    m_currentLayout = std::make_unique<KeyPathObserver>(KeyPathLink(m_document.get()), QStringLiteral("calendar.currentLayout"));
    m_currentLayoutObservation = m_currentLayout->observe([this] { currentLayoutChanged(); });
    showCurrentLayoutInToolbar();
    synchronizeWindowTitleWithDocumentName();
    setWindowModified(m_document->isDocumentEdited());
    // The page has the keyboard from the start: the window gives it back
    // when it becomes active again, after a first-run note or a panel.
    focusPageView();
}

CalendarWindow::~CalendarWindow()
{
    // The views hold on to the document's parts; they go before it.
    delete m_toolbar;
    delete takeCentralWidget();
    m_eventList.reset();
    m_currentLayoutObservation.reset();
    m_currentLayout.reset();
    m_document->setWindowServices(nullptr);
    m_document.reset();
}

DisplayItemController &CalendarWindow::displayItemController() const
{
    return m_scrollView->calendarView().displayItemController();
}

const CommandTable &CalendarWindow::documentCommands() const
{
    return m_commands->commands();
}

QWidget *CalendarWindow::focusedView() const
{
    // The window's own focus, so a panel with the keyboard leaves it as it was.
    QWidget *focused = focusWidget();
    return focused && focused->window() == this ? focused : nullptr;
}

bool CalendarWindow::isPageViewFocused() const
{
    return m_scrollView && focusedView() == &m_scrollView->calendarView();
}

QList<const CommandTable *> CalendarWindow::responderChain() const
{
    // While a question is open the window's commands are refused, not held
    // for later; the application decides on its own.
    if (QApplication::activeModalWidget())
        return {&m_host.applicationCommands()};
    QList<const CommandTable *> chain;
    QWidget *focused = focusedView();
    if (TextEditingCommands::isTextEditor(focused))
        chain.append(&m_textCommands->commands());
    for (QWidget *view = focused; view && view != this; view = view->parentWidget()) {
        if (const auto *responder = dynamic_cast<const CommandResponder *>(view)) {
            chain.append(&responder->commands());
            break;
        }
    }
    if (isPageViewFocused())
        chain.append(&m_pageCommands->commands());
    chain.append(&m_commands->commands());
    chain.append(&m_elementCommands->commands());
    chain.append(&m_layoutCommands->commands());
    chain.append(&m_appearanceCommands->commands());
    chain.append(&m_eventList->commands());
    chain.append(&m_host.applicationCommands());
    return chain;
}

void CalendarWindow::placeWindow(const QWidget *reference)
{
    const QScreen *screen = reference ? reference->screen() : QGuiApplication::primaryScreen();
    WindowPlacement::Input input;
    input.storedContentRect = m_document->settings().windowContentRect().toRect();
    input.lastClosedContentSize = lastClosedContentSize();
    input.defaultContentSize = size();
    if (reference)
        input.referenceFrame = reference->frameGeometry();
    input.availableGeometry = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size());
    // Before this window is shown its frame is not known: a shown window's
    // is the best guess, as the same window manager draws it.
    const QWidget *framed = reference ? reference : this;
    const QRect frame = framed->frameGeometry();
    const QRect inner = framed->geometry();
    input.frameMargins = QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                                  frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const WindowPlacement placed = WindowPlacement::place(input);
    // Before the window has a native window, a move places its frame: the
    // window manager is asked to put the frame's corner there, whatever the
    // frame turns out to be. A geometry places its contents, where the
    // document recorded them (noteWindowRect): a frame placed there would
    // put them a title bar lower at every opening.
    if (const auto *frame = std::get_if<WindowPlacement::FrameTopLeft>(&placed.corner)) {
        resize(placed.contentSize);
        move(frame->value);
    } else {
        setGeometry(QRect(std::get<WindowPlacement::ContentTopLeft>(placed.corner).value, placed.contentSize));
    }
}

void CalendarWindow::synchronizeWindowTitleWithDocumentName()
{
    setWindowFilePath(m_document->packagePath());
    setWindowTitle(DocumentLifecycle::displayName(*m_document) + QStringLiteral("[*]"));
}

void CalendarWindow::currentLayoutChanged()
{
    m_document->currentLayoutDidChange();
    showCurrentLayoutInToolbar();
}

void CalendarWindow::showCurrentLayoutInToolbar()
{
    m_toolbarItems->showCurrentLayout();
    if (m_toolbar)
        m_toolbar->validateVisibleItems();
}

void CalendarWindow::performPagePopUpItem(int tag)
{
    // Back on the current page first: a command item must not stay showing
    // under the sheet it opens, nor after a choice that keeps the page. A
    // new page shows through the bar's bindings.
    m_bottomBar->showBoundLayout();
    PageNavigation navigation = m_document->pageNavigation();
    switch (tag) {
    case OVIntervalNamesPopUpButton::GoToEarlierDateTag:
        navigation.goToEarlierDate();
        break;
    case OVIntervalNamesPopUpButton::GoToLaterDateTag:
        navigation.goToLaterDate();
        break;
    case OVIntervalNamesPopUpButton::GoToTodayTag:
        navigation.goToToday();
        break;
    case OVIntervalNamesPopUpButton::GoToDateTag:
        navigation.goToDate();
        break;
    case OVIntervalNamesPopUpButton::SetCalendarDurationTag:
        navigation.setCalendarDuration();
        break;
    default:
        navigation.changePageViaIntervalPopUp(tag);
        break;
    }
}

// Commands ---------------------------------------------------------------------------

bool CalendarWindow::saveDocument()
{
    return noteSaved(DocumentSaving::saveDocument(*m_document));
}

bool CalendarWindow::saveDocumentAs()
{
    return noteSaved(DocumentSaving::saveDocumentAs(*m_document));
}

bool CalendarWindow::noteSaved(bool saved)
{
    if (saved)
        m_host.documentWasSaved(*m_document);
    return saved;
}

void CalendarWindow::revertDocumentToSaved()
{
    DocumentOpenResult reverted = DocumentLifecycle::revertDocumentToSaved(*m_document);
    if (reverted.error)
        reverted.error->present();
    if (reverted.document)
        m_host.replaceDocument(*this, std::move(reverted.document));
}

void CalendarWindow::printDocument()
{
    m_document->printDocument(this);
}

void CalendarWindow::runPageLayout()
{
    m_document->runPageLayout(this);
}

void CalendarWindow::applyTemplateToCurrLayout()
{
    // Offering the templates is no edit of the user's: it leaves no undo step.
    const UndoRegistrationPause pause(m_document->managedObjectContext());
    TemplateController *templates = m_document->templateController();
    templates->setAddNewLayout(TemplateTarget::CurrentLayout);
    templates->displayTemplatesWindow();
}

void CalendarWindow::closeWithoutAsking()
{
    m_closeApproved = true;
    close();
}

// DocumentWindowServices -------------------------------------------------------------

QRectF CalendarWindow::visibleRect() const
{
    return m_scrollView->calendarView().visibleRect();
}

void CalendarWindow::focusPageView()
{
    m_scrollView->calendarView().setFocus(Qt::OtherFocusReason);
}

GoToDatePanel &CalendarWindow::goToDatePanel()
{
    return *m_goToDatePanel;
}

// Toolbar ----------------------------------------------------------------------------

bool CalendarWindow::respondsToActionNamed(const QString &action) const
{
    return m_router.respondsTo(action);
}

bool CalendarWindow::performActionNamed(const QString &action, QObject *)
{
    return m_router.perform(action);
}

bool CalendarWindow::validateToolbarItem(const KWToolbarItem &item) const
{
    return m_router.validate(item.actionName()).enabled;
}

// Panels and focus -------------------------------------------------------------------

CalendarWindow *CalendarWindow::mainWindow()
{
    return s_mainWindow;
}

void CalendarWindow::updatePanels()
{
    FontAndColorPanels &panels = FontAndColorPanels::shared();
    if (!panels.isFontPanelVisible() && !panels.isColorPanelVisible())
        return;
    std::optional<QFont> font;
    std::optional<QColor> color;
    QWidget *focused = focusedView();
    if (TextEditingCommands::isTextEditor(focused)) {
        font = m_textCommands->font();
        color = m_textCommands->color();
    } else if (isPageViewFocused()) {
        font = m_pageCommands->font();
        color = m_pageCommands->color();
    } else if (m_eventList && focused == m_eventList->table()) {
        const QList<ManagedObject *> events = m_document->selectedEvents();
        if (const auto *event = events.isEmpty() ? nullptr : dynamic_cast<const Event *>(events.first())) {
            font = event->font();
            color = event->color();
        }
    }
    panels.showFont(font);
    panels.showColor(color);
}

void CalendarWindow::selectionOrFocusChanged()
{
    if (m_toolbar)
        m_toolbar->validateVisibleItems();
    if (mainWindow() == this)
        updatePanels();
}

void CalendarWindow::endTextEditing()
{
    // A title editor writes its text back when the keyboard goes elsewhere.
    // It is a step of its own at once, so a save that follows holds it and
    // leaves nothing counted as unsaved.
    if (TextEditingCommands::isTextEditor(focusedView())) {
        const UndoManager::Grouping step(m_document->undoManager());
        focusPageView();
    }
}

void CalendarWindow::becameMain()
{
    s_mainWindow = this;
    // The view the user gave the keyboard keeps it; when that went (a title
    // editor closed, the list hidden), the page has it again.
    if (!focusedView())
        focusPageView();
    // Events other windows changed or imported show at once. A window just
    // opened arranged its list a moment ago: a hundred thousand events are
    // not sorted a second time for nothing.
    m_eventList->controller().rearrangeObjectsIfStale();
    selectionOrFocusChanged();
}

// Events -----------------------------------------------------------------------------

void CalendarWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        becameMain();
}

void CalendarWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Once the window is laid out on screen, the list's place is the user's to record.
    QMetaObject::invokeMethod(m_eventList.get(), &EventListWindowPart::finishSetUp, Qt::QueuedConnection);
}

void CalendarWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closeApproved && !DocumentCloseQuestion::canCloseDocument(*m_document, this)) {
        event->ignore();
        return;
    }
    m_closeApproved = true;
    DocumentLifecycle::close(*m_document);
    UserSettings::standard().setObject(sizeString(size()), LastClosedDocumentWindowSize);
    event->accept();
    Q_EMIT closed();
}

void CalendarWindow::keyPressEvent(QKeyEvent *event)
{
    // The space bar held over the page scrolls it by hand (the application
    // announces it); it must not reach the window's own key handling.
    if (event->key() == Qt::Key_Space) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void CalendarWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    noteWindowRect();
}

void CalendarWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    noteWindowRect();
}

void CalendarWindow::noteWindowRect()
{
    // Saved with the document, so it opens where it was left.
    if (isVisible())
        m_document->settings().setWindowContentRect(geometry());
}

void CalendarWindow::notePageDrawn()
{
    // With its pictures: a page that waits on some is drawn again as they
    // arrive.
    if (m_pageDrawn || m_document->pictures().isDecodingForScreen())
        return;
    m_pageDrawn = true;
    // After this paint has reached the screen.
    QMetaObject::invokeMethod(this, &CalendarWindow::pageDrawn, Qt::QueuedConnection);
}
