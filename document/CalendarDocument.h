#pragma once

#include "document/DocumentChangeCount.h"
#include "document/DocumentSettings.h"
#include "document/EventBulkChange.h"
#include "document/EventPasteboard.h"
#include "document/PictureIndex.h"
#include "document/commands/ElementArrangement.h"
#include "document/commands/ElementCreation.h"
#include "document/commands/PageNavigation.h"
#include "document/printing/DocumentPrinting.h"
#include "model/CalendarDocumentServices.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/bindings/KeyedController.h"
#include "platform/bindings/SelectionController.h"
#include "platform/print/PrintInfo.h"
#include "platform/store/ObjectSelection.h"
#include "platform/undo/UndoManager.h"

#include <QObject>
#include <QVariantMap>

#include <functional>
#include <memory>

class Calendar;
class CalendarLayout;
class CalendarLayoutArrayController;
class DocumentWindowServices;
class EventListServices;
class DisplayItem;
class Event;
class FolderHandle;
class ManagedObject;
class OVManagedObjectContext;
class TemplateController;

// The document of one calendar: its object store with the root calendar, its
// undo history, its own settings and its pictures.
//
// Views bind through it by the keys "calendar" (the root calendar),
// "displayItemArrayController" and "eventArrayController" (selection
// controllers over the selected elements and events): see SelectionController.
class CalendarDocument : public QObject, public CalendarDocumentServices, public KeyedController
{
    Q_OBJECT
public:
    explicit CalendarDocument(QObject *parent = nullptr);
    ~CalendarDocument() override;

    UndoManager *undoManager() { return &m_undoManager; }
    // Made on first use, with the document's undo manager and a scratch context.
    OVManagedObjectContext *managedObjectContext();
    // Null until the calendar is made or read.
    Calendar *calendar();
    // A new untitled document: its calendar (range, names, first layout)
    // fitted to the document's paper. Not undoable: there is nothing before it.
    Calendar *makeNewCalendar();
    // The calendar was made or read anew: bound views follow.
    void calendarWasReplaced();

    // The document's own settings (saved with it; see DocumentSettings).
    DocumentSettings &settings() { return m_settings; }
    QVariantMap documentSettings() const { return m_settings.values(); }
    void setDocumentSettings(const QVariantMap &settings);
    // Brings the settings up to date with the calendar before they are written.
    void saveDocumentSettings();
    QVariantMap eventDateMap() const override { return m_settings.eventDateMap(); }
    // Whether an opened document shows the page of today rather than the
    // page it was saved on.
    bool documentOpenCurrDateBehavior() const { return m_settings.documentOpenCurrDateBehavior(); }

    // Package, saving and lifecycle (DocumentPackage, DocumentSaving,
    // DocumentLifecycle). Null for an untitled document.
    QString packagePath() const { return m_packagePath; }
    // The package folder, held open while the document is: everything in
    // it is reached through it (FolderHandle), never by a path.
    const std::shared_ptr<const FolderHandle> &packageFolder() const { return m_packageFolder; }
    void setPackage(const QString &packagePath, std::shared_ptr<const FolderHandle> folder);
    DocumentChangeCount &changeCount() { return m_changeCount; }
    bool isDocumentEdited() const { return m_changeCount.isDocumentEdited(); }

    QString guidString() const override;
    // The page set-up new layouts start from, and that printing falls back
    // on for a layout without its own.
    PrintInfo printInfo() const override { return m_printInfo; }
    void setPrintInfo(const PrintInfo &printInfo);
    // The window shows another layout: its page set-up, when it has one,
    // becomes the document's, so layouts made from now on start from it.
    void currentLayoutDidChange();
    void rebuildIntervalPopUpButton() override;

    // Printing and page setup of the current layout (DocumentPrinting).
    DocumentPrinting &printing() { return m_printing; }
    DocumentPrinting::Outcome printDocument(QWidget *window = nullptr) { return m_printing.printDocument(window); }
    bool runPageLayout(QWidget *window = nullptr) { return m_printing.runPageLayout(window); }

    void clearEventListSelection() override;
    bool isEventSelected(const ManagedObject *event) const override;
    bool isOnlyEventSelected(const ManagedObject *event) const override;
    void selectEvent(ManagedObject *event, SelectionChange change) override;
    void unselectEvent(ManagedObject *event) override;
    QList<ManagedObject *> selectedEvents() const;
    // The same selection as events, in its order; anything else is left out.
    QList<Event *> typedSelectedEvents() const;
    // The event list's selection becomes `events`, in their order.
    void setSelectedEvents(const QList<ManagedObject *> &events);
    // The window's event list, when there is one; imports hand it what they made.
    EventListServices *eventList() const { return m_eventList; }
    void setEventList(EventListServices *list) { m_eventList = list; }
    // Without a window there is no page view to have the keyboard.
    bool isCalendarViewFocused() const override;
    void focusUIForEvent() override {}
    // See NewCalendarEvent; the inspector turns to its event pane.
    // A new event on the earliest day selected on a selected grid, else on
    // the current page's first day.
    CalendarEvent *newCalendarEvent();
    CalendarEvent *newCalendarEventForDate(const CalendarDate &date, const QString &title, MoreToCome more,
                                           NewEventOptions options) override;

    // The event clipboard (EventPasteboard).
    void copyEvents(const QList<ManagedObject *> &events, QMimeData *pasteboard) override
    {
        m_eventPasteboard.copyEvents(events, pasteboard);
    }
    void cutEvents(const QList<ManagedObject *> &events, QMimeData *pasteboard) override
    {
        m_eventPasteboard.cutEvents(events, pasteboard);
    }
    QList<ManagedObject *> pasteEventsOnDate(const CalendarDate &date, const QMimeData *pasteboard) override
    {
        return m_eventPasteboard.pasteEventsOnDate(date, pasteboard);
    }
    void deleteEvents(const QList<ManagedObject *> &events) override { m_eventPasteboard.deleteEvents(events); }
    bool canPasteEventsFromPasteboard(const QMimeData *pasteboard) const override
    {
        return m_eventPasteboard.canPasteEventsFromPasteboard(pasteboard);
    }
    void toggleTypeOfEvents(const QList<ManagedObject *> &events) override
    {
        EventBulkChange::apply(EventBulkChange::ToggleType, events);
    }
    void setFontOfEvents(const QFont &font, const QList<ManagedObject *> &events) override
    {
        EventBulkChange::apply(EventBulkChange::setFont(font), events);
    }
    void setTextAlignmentOfEvents(TextAlignment alignment, const QList<ManagedObject *> &events) override
    {
        EventBulkChange::apply(EventBulkChange::setTextAlignment(alignment), events);
    }

    // The elements selected on the page, as the element controller holds them.
    QList<DisplayItem *> selectedDisplayItems() const;
    void setSelectedDisplayItems(const QList<DisplayItem *> &items);
    // The two selections as bindings see them.
    SelectionController &displayItemArrayController() { return *m_displayItemArrayController; }
    SelectionController &eventArrayController() { return *m_eventArrayController; }

    // Bindings (KeyedController) -----------------------------------------------------
    bool hasKey(const QString &key) const override;
    QVariant valueForKey(const QString &key) const override;
    QString controllerName() const override { return QStringLiteral("CalendarDocument"); }

    // Text being edited in the window (an element's title, a field) is
    // committed: asked before the page changes.
    void endTextEditing();
    // The panels and rulers showing the selection refresh.
    void updatePanels() { Q_EMIT panelsNeedUpdate(); }

    PictureIndex &pictures() { return m_pictures; }
    QImage imageNamed(const QString &name, bool *updated) override;
    std::shared_ptr<const PictureSource> pictureNamed(const QString &name) override;
    std::shared_ptr<const PictureSource> pictureToDraw(const QString &name, bool *updated) override;
    QString pictureProblem(const QString &name) override;
    // The picture's owners draw it again, read anew.
    void announcePictureChanged(const QString &name);
    QSizeF nativeSizeForImageNamed(const QString &name) override;
    QString addImageFile(const QString &path, QString *refusal) override;
    QString addPastedImage(const QImage &image, const QString &name) override;
    QString addPastedImageFile(const QByteArray &data, const QByteArray &format, const QString &name) override;
    QByteArray imageFileData(const QString &name) const override;

    QByteArray defaultAppearanceData(const QString &key) const override;
    void setDefaultAppearanceData(const QByteArray &data, const QString &key, AppearanceDefaultScope scope) override;

    // Layouts list ------------------------------------------------------------------
    // The window's list of the calendar's layouts, made on first use; the
    // layout commands go to it.
    CalendarLayoutArrayController *layoutsController();

    // Templates ---------------------------------------------------------------------
    // The browser and the saving of templates, made on first use; the layouts
    // list's template items go to it.
    TemplateController *templateController();

    // Window commands on elements and pages (document/commands) ---------------------
    // The window, when it is open; the commands ask it what is in view.
    DocumentWindowServices *windowServices() const { return m_windowServices; }
    void setWindowServices(DocumentWindowServices *window) { m_windowServices = window; }
    // The layout the window shows: the calendar's current one.
    CalendarLayout *currentLayout();
    ElementCreation elementCreation() { return ElementCreation(*this); }
    PageNavigation pageNavigation() { return PageNavigation(*this); }
    void arrangeSelection(ArrangeCommand command);

Q_SIGNALS:
    // The document was saved under a new name or first given one: the
    // window's title follows.
    void packagePathChanged();
    // The window's list of pages must be rebuilt.
    void intervalPopUpNeedsRebuild();
    void eventSelectionChanged();
    void displayItemSelectionChanged();
    // The window ends its text editing, writing the text back.
    void textEditingMustEnd();
    void panelsNeedUpdate();
    // A status over the page while it is printed or exported, for the whole
    // run (OverlayStatusShown); empty when the run is over.
    void overlayStatusChanged(const QString &status);

private:
    // Runs `change` on the event selection; when it answers a change, the
    // grids are told event by event (not while undoing or redoing) and the
    // window as a whole.
    void changeSelectedEvents(const std::function<bool()> &change);

    UndoManager m_undoManager;
    std::unique_ptr<OVManagedObjectContext> m_context;
    DocumentSettings m_settings;
    QString m_packagePath;
    std::shared_ptr<const FolderHandle> m_packageFolder;
    DocumentChangeCount m_changeCount{m_undoManager};
    PrintInfo m_printInfo;
    ObjectSelection m_selectedEvents;
    ObjectSelection m_selectedDisplayItems;
    // Held apart, as links to them are handed out.
    std::unique_ptr<SelectionController> m_eventArrayController;
    std::unique_ptr<SelectionController> m_displayItemArrayController;
    KeyPathLink m_calendar;
    PictureIndex m_pictures;
    EventPasteboard m_eventPasteboard{*this};
    DocumentPrinting m_printing{*this};
    // Last, so that it goes before the store it watches.
    std::unique_ptr<CalendarLayoutArrayController> m_layoutsController;
    std::unique_ptr<TemplateController> m_templateController;
    DocumentWindowServices *m_windowServices = nullptr;
    EventListServices *m_eventList = nullptr;
};
