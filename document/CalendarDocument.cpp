/*
 * Keeps one calendar open for editing and passes most requests on to the helpers that do the work.
 * The object store is made when it is first asked for, and the root calendar is looked up in it on
 * each call, which is also when it gets its link back to the document. Changes to the event
 * selection all go through one method, which updates the selection, then the controller that views
 * bind to, then the listeners. After a calendar is made or read, calendarWasReplaced() has to run,
 * because bound views read a stored link and not the store.
 */
#include "document/CalendarDocument.h"

#include "document/CalendarLayout.h"
#include "document/CalendarLayoutArrayController.h"
#include "document/DefaultAppearanceSlots.h"
#include "document/DocumentClasses.h"
#include "document/DocumentConstants.h"
#include "document/NewCalendarEvent.h"
#include "document/ObjectsOfClass.h"
#include "document/commands/DocumentWindowServices.h"
#include "document/printing/StandardPaper.h"
#include "document/templates/TemplateController.h"
#include "elements/items/DisplayItem.h"
#include "elements/tokens/PanelServices.h"
#include "grids/DayLayout.h"
#include "grids/Grid.h"
#include "grids/GridSelection.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/GridCellKind.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/store/UndoRegistrationPause.h"
#include "platform/settings/UserSettings.h"

#include <QSet>

namespace {

// The grids follow the calendar-wide selection: one notice for the events
// that came in, then one for those that went out.
void announceEventSelectionChange(const Calendar *calendar, const QList<ManagedObject *> &prior,
                                  const QList<ManagedObject *> &now)
{
    // Answers the events in the first list that are missing from the second, in the first list's
    // order. They travel as plain integers made from their addresses, so a notice can identify an
    // event but neither owns it nor keeps it alive.
    const auto addressesOf = [](const QList<ManagedObject *> &events, const QList<ManagedObject *> &apartFrom) {
        const QSet<const ManagedObject *> excluded(apartFrom.cbegin(), apartFrom.cend());
        QVariantList addresses;
        addresses.reserve(events.size());
        for (const ManagedObject *event : events)
            if (!excluded.contains(event))
                addresses.append(QVariant::fromValue(quintptr(event)));
        return addresses;
    };
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // With A and B selected before and B and C now, this notice carries C and the next one A; B
    // stayed selected and is in neither. An empty difference posts nothing.
    if (const QVariantList came = addressesOf(now, prior); !came.isEmpty())
        center.post(EventSelectedNotification, calendar, {{EventSelectionChangeEvents, came}});
    if (const QVariantList went = addressesOf(prior, now); !went.isEmpty())
        center.post(EventUnselectedNotification, calendar, {{EventSelectionChangeEvents, went}});
}

// The earliest day selected on the first selected grid that has one.
CalendarDate earliestSelectedDay(const QList<DisplayItem *> &selected)
{
    for (DisplayItem *item : selected) {
        auto *grid = dynamic_cast<Grid *>(item);
        if (!grid)
            continue;
        // A grid without such a selected day answers null and the search moves on. The order of
        // the selection decides, not the dates: if the first grid's earliest day is 12 May and the
        // second's is 3 May, the result is 12 May.
        const DayLayout *earliest = grid->selection().earliestSelectedDayLayout(
            grid->dayLayouts(), {GridCellKind::InInterval, GridCellKind::OutOfInterval});
        if (earliest)
            return earliest->date();
    }
    // A default-made date stands for "no day found". newCalendarEvent() hands it on unchecked, and
    // the page's start date goes along with it when the event is made.
    return {};
}

} // namespace

CalendarDocument::CalendarDocument(QObject *parent)
    : QObject(parent)
    , m_printInfo(StandardPaper::printInfo(StandardPaper::localePaper()))
    , m_eventArrayController(std::make_unique<SelectionController>(EventArrayControllerKey))
    , m_displayItemArrayController(std::make_unique<SelectionController>(DisplayItemArrayControllerKey))
{
    // The pictures keep the guid they are given, so setDocumentSettings() has to hand it over
    // again when other settings are loaded.
    m_pictures.setDocumentGuid(m_settings.guidString());
    // Pixels decoded for the screen: the pictures that wait for them draw.
    m_pictures.setPictureArrivalHandler([this](const QString &name) { announcePictureChanged(name); });
    connect(&m_printing, &DocumentPrinting::overlayStatusChanged, this, &CalendarDocument::overlayStatusChanged);
}

// The body runs while all members still exist, so the scratch context goes before the main one. It
// tests m_context directly because managedObjectContext() would make a store just to drop it.
// Members are then destroyed in reverse order of declaration, so the context goes before the undo
// manager it was given.
CalendarDocument::~CalendarDocument()
{
    // The calendar goes with the context, so it never holds a freed document.
    if (m_context)
        m_context->destroyTempItemContext();
}

OVManagedObjectContext *CalendarDocument::managedObjectContext()
{
    if (!m_context) {
        // Registered before the context exists, so nothing can be made or read through it ahead of
        // its class. This runs again for each document that makes its context.
        registerDocumentClasses();
        m_context = std::make_unique<OVManagedObjectContext>();
        m_context->setUndoManager(&m_undoManager);
        m_context->setUpTempItemContext();
    }
    return m_context.get();
}

Calendar *CalendarDocument::calendar()
{
    // Asking for the calendar makes the store if there is none yet, so even a null answer leaves a
    // context behind.
    Calendar *calendar = managedObjectContext()->rootCalendar();
    // A calendar read from a store learns its document on first demand.
    if (calendar && calendar->document() != this)
        calendar->setDocument(this);
    return calendar;
}

Calendar *CalendarDocument::makeNewCalendar()
{
    OVManagedObjectContext *context = managedObjectContext();
    // Lasts until the method returns, so the insertion, the set-up and the announcement all run
    // with undo registration paused.
    const UndoRegistrationPause pause(context);
    auto *calendar = context->insertNewObject<Calendar>(QStringLiteral("Calendar"));
    if (calendar) {
        // The link to the document comes before the set-up, which can then ask the document for
        // its page set-up.
        calendar->setDocument(this);
        calendar->setupOnDocumentCreation();
    }
    calendarWasReplaced();
    return calendar;
}

void CalendarDocument::calendarWasReplaced()
{
    // The link is renewed before the change is announced, so a view that reads the key in response
    // gets the new calendar.
    m_calendar = KeyPathLink(calendar());
    didChangeValueForKey(CalendarKey);
}

// The keys here must match those valueForKey() answers; a new key has to be added to both.
bool CalendarDocument::hasKey(const QString &key) const
{
    return key == CalendarKey || key == DisplayItemArrayControllerKey || key == EventArrayControllerKey;
}

QVariant CalendarDocument::valueForKey(const QString &key) const
{
    // Being const, this cannot call calendar(), which may make the store. It answers the link that
    // calendarWasReplaced() stored last.
    if (key == CalendarKey)
        return m_calendar.toValue();
    // The link wraps a bare pointer. It stays good for the document's lifetime because both
    // controllers are made in the constructor and not replaced afterwards.
    if (key == DisplayItemArrayControllerKey)
        return KeyPathLink(m_displayItemArrayController.get()).toValue();
    if (key == EventArrayControllerKey)
        return KeyPathLink(m_eventArrayController.get()).toValue();
    return {};
}

void CalendarDocument::setDocumentSettings(const QVariantMap &settings)
{
    m_settings.setValues(settings);
    m_pictures.setDocumentGuid(m_settings.guidString());
}

void CalendarDocument::saveDocumentSettings()
{
    // Without a calendar the date map already in the settings stays as it is.
    if (Calendar *calendar = this->calendar())
        m_settings.setEventDateMap(calendar->eventDateMapForSave());
}

QString CalendarDocument::guidString() const
{
    return m_settings.guidString();
}

void CalendarDocument::setPackage(const QString &packagePath, std::shared_ptr<const FolderHandle> folder)
{
    // The folder is taken over before the paths are compared: the same path may come with a new
    // handle, which the pictures need even though no path change is announced. After the move only
    // m_packageFolder holds the handle, so that is what is passed on.
    m_packageFolder = std::move(folder);
    m_pictures.setPackageFolder(m_packageFolder);
    if (packagePath == m_packagePath)
        return;
    m_packagePath = packagePath;
    Q_EMIT packagePathChanged();
}

void CalendarDocument::setPrintInfo(const PrintInfo &printInfo)
{
    m_printInfo = printInfo;
}

void CalendarDocument::currentLayoutDidChange()
{
    // With no layout, or one whose page set-up is not valid, the document keeps the set-up it had.
    if (const CalendarLayout *layout = currentLayout(); layout && layout->printInfo().isValid())
        m_printInfo = layout->printInfo();
}

void CalendarDocument::rebuildIntervalPopUpButton()
{
    Q_EMIT intervalPopUpNeedsRebuild();
}

// Selections -------------------------------------------------------------------

QList<ManagedObject *> CalendarDocument::selectedEvents() const
{
    return m_selectedEvents.objects();
}

QList<Event *> CalendarDocument::typedSelectedEvents() const
{
    return objectsOfClass<Event>(m_selectedEvents.objects());
}

void CalendarDocument::setSelectedEvents(const QList<ManagedObject *> &events)
{
    // Capturing the list by reference is fine here because the change runs before
    // changeSelectedEvents() returns.
    changeSelectedEvents([this, &events] { return m_selectedEvents.set(events); });
}

void CalendarDocument::clearEventListSelection()
{
    changeSelectedEvents([this] { return m_selectedEvents.set({}); });
}

bool CalendarDocument::isEventSelected(const ManagedObject *event) const
{
    return m_selectedEvents.contains(event);
}

bool CalendarDocument::isOnlyEventSelected(const ManagedObject *event) const
{
    const QList<ManagedObject *> selection = selectedEvents();
    // The first test keeps null from ever counting as the selected event. With A and B selected
    // the answer is false for both.
    return event && selection.size() == 1 && selection.first() == event;
}

void CalendarDocument::selectEvent(ManagedObject *event, SelectionChange change)
{
    if (!event)
        return;
    changeSelectedEvents([this, event, change] {
        // Anything other than Replace adds. With A and B selected, choosing C leaves only C under
        // Replace, and all three otherwise.
        return change == SelectionChange::Replace ? m_selectedEvents.set({event}) : m_selectedEvents.add(event);
    });
}

void CalendarDocument::unselectEvent(ManagedObject *event)
{
    changeSelectedEvents([this, event] { return m_selectedEvents.remove(event); });
}

void CalendarDocument::changeSelectedEvents(const std::function<bool()> &change)
{
    // Copied before the change runs, since the notices are worked out by comparing the two lists.
    const QList<ManagedObject *> prior = m_selectedEvents.objects();
    if (!change())
        return;
    const QList<ManagedObject *> selected = m_selectedEvents.objects();
    // The controller is brought up to date before any notice or signal goes out, so a listener
    // that reads it finds the new selection.
    m_eventArrayController->setContent(selected);
    // Undo and redo put back the documents' objects, not what the user had selected.
    if (!m_undoManager.isUndoing() && !m_undoManager.isRedoing())
        announceEventSelectionChange(calendar(), prior, selected);
    Q_EMIT eventSelectionChanged();
}

CalendarEvent *CalendarDocument::newCalendarEvent()
{
    // MoreToCome::No makes this a finished action: the event made becomes the selection and the
    // inspector turns to it.
    return newCalendarEventForDate(earliestSelectedDay(selectedDisplayItems()), {}, MoreToCome::No, {});
}

CalendarEvent *CalendarDocument::newCalendarEventForDate(const CalendarDate &date, const QString &title,
                                                         MoreToCome more, NewEventOptions options)
{
    Calendar *calendar = this->calendar();
    if (!calendar)
        return nullptr;
    // The cast gives null both when there is no current layout and when it is of another class;
    // the page start is then a default-made date.
    const auto *layout = dynamic_cast<const CalendarLayout *>(calendar->currentLayout());
    const CalendarDate pageStart = layout ? layout->currentPageStartDate() : CalendarDate();
    CalendarEvent *event = NewCalendarEvent::make(*calendar, date, title, options, pageStart);
    // Callers making several events pass Yes for all but the last. For three events sent as Yes,
    // Yes, No, only the third changes the selection and turns the inspector, so listeners are not
    // stirred for each one.
    if (more == MoreToCome::Yes)
        return event;
    if (event)
        selectEvent(event, SelectionChange::Replace);
    if (PanelServices *inspectors = PanelServices::current())
        inspectors->goToPaneTab(EventInspectorPane, CurrentInspectorTab, InspectorShow::IfVisible);
    return event;
}

QList<DisplayItem *> CalendarDocument::selectedDisplayItems() const
{
    return objectsOfClass<DisplayItem>(m_selectedDisplayItems.objects());
}

void CalendarDocument::setSelectedDisplayItems(const QList<DisplayItem *> &items)
{
    // The list is rebuilt because a list of DisplayItem pointers does not convert to one of
    // ManagedObject pointers, though each pointer does. When set() answers false, neither the
    // controller nor the listeners hear of it.
    if (!m_selectedDisplayItems.set(QList<ManagedObject *>(items.cbegin(), items.cend())))
        return;
    m_displayItemArrayController->setContent(m_selectedDisplayItems.objects());
    Q_EMIT displayItemSelectionChanged();
}

CalendarLayout *CalendarDocument::currentLayout()
{
    Calendar *shown = calendar();
    return shown ? dynamic_cast<CalendarLayout *>(shown->currentLayout()) : nullptr;
}

void CalendarDocument::arrangeSelection(ArrangeCommand command)
{
    if (const CalendarLayout *layout = currentLayout())
        ElementArrangement::apply(command, selectedDisplayItems(), *layout);
}

void CalendarDocument::endTextEditing()
{
    // Slots connected directly run before this returns, so the caller can go on to change the page
    // with the text already written back.
    Q_EMIT textEditingMustEnd();
}

// Pictures and default appearances --------------------------------------------

QImage CalendarDocument::imageNamed(const QString &name, bool *updated)
{
    return m_pictures.imageNamed(name, updated);
}

std::shared_ptr<const PictureSource> CalendarDocument::pictureNamed(const QString &name)
{
    return m_pictures.pictureNamed(name);
}

std::shared_ptr<const PictureSource> CalendarDocument::pictureToDraw(const QString &name, bool *updated)
{
    return m_pictures.pictureToDraw(name, updated);
}

QString CalendarDocument::pictureProblem(const QString &name)
{
    return m_pictures.pictureProblem(name);
}

void CalendarDocument::announcePictureChanged(const QString &name)
{
    // Posted with the calendar as sender and the picture's name as payload, so receivers can tell
    // whether the picture concerns them. It is reached from outside and from the arrival handler
    // set in the constructor.
    NotificationCenter::defaultCenter().post(CalendarImageInvalidatedNotification, calendar(),
                                             {{CalendarImageInvalidatedNotificationImageName, name}});
}

QSizeF CalendarDocument::nativeSizeForImageNamed(const QString &name)
{
    return m_pictures.nativeSizeForImageNamed(name);
}

QString CalendarDocument::addImageFile(const QString &path, QString *refusal)
{
    return m_pictures.addImageFile(path, refusal);
}

QString CalendarDocument::addPastedImage(const QImage &image, const QString &name)
{
    return m_pictures.addImage(image, name);
}

QString CalendarDocument::addPastedImageFile(const QByteArray &data, const QByteArray &format, const QString &name)
{
    return m_pictures.addImageData(data, format, name);
}

QByteArray CalendarDocument::imageFileData(const QString &name) const
{
    return m_pictures.fileDataNamed(name);
}

QByteArray CalendarDocument::defaultAppearanceData(const QString &key) const
{
    return DefaultAppearanceSlots::read(m_settings, UserSettings::standard(), key);
}

void CalendarDocument::setDefaultAppearanceData(const QByteArray &data, const QString &key,
                                                AppearanceDefaultScope scope)
{
    DefaultAppearanceSlots::write(m_settings, UserSettings::standard(), key, data, scope);
}

// Layouts list ---------------------------------------------------------------------------

CalendarLayoutArrayController *CalendarDocument::layoutsController()
{
    if (!m_layoutsController) {
        m_layoutsController = std::make_unique<CalendarLayoutArrayController>();
        // The handlers ask for the template controller only when they run, so making the list does
        // not make the template controller too.
        connect(m_layoutsController.get(), &CalendarLayoutArrayController::addCalendarLayoutFromTemplateRequested,
                this, [this] {
                    // The target is set before the window is shown, so a template picked there is
                    // already meant for a new layout.
                    templateController()->setAddNewLayout(TemplateTarget::NewLayout);
                    templateController()->displayTemplatesWindow();
                });
        connect(m_layoutsController.get(), &CalendarLayoutArrayController::createTemplateRequested, this,
                [this] { templateController()->createTemplate(); });
    }
    // Checked on each call because the calendar may have been replaced since the last one, and
    // calendarWasReplaced() does not touch this list. The comparison avoids setting the same
    // content again each time a command asks for the controller.
    if (m_layoutsController->content() != calendar())
        m_layoutsController->setContent(calendar());
    return m_layoutsController.get();
}

// Templates ------------------------------------------------------------------------------

TemplateController *CalendarDocument::templateController()
{
    // Made once and kept by the document, so the target set by one call is still there for the
    // next.
    if (!m_templateController)
        m_templateController = std::make_unique<TemplateController>(*this);
    return m_templateController.get();
}

bool CalendarDocument::isCalendarViewFocused() const
{
    return m_windowServices && m_windowServices->isPageViewFocused();
}
