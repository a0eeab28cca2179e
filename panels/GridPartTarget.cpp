/*
 * Turns the part chosen in a panel into the display styles its controls edit. The part code is
 * read and stored through two functions handed to the constructor. Changes of selection or
 * document arrive at selectedDaysChanged, page changes at adjustTargetStyles; choosePart also ends
 * there, where the styles are gathered, put into m_targetStyles and announced to the observers.
 * m_selectedStyles holds the styles of the selected days and is refreshed in selectedDaysChanged
 * alone, before a part is chosen from it. The two apply methods ask the user, change the grids in
 * one undo group and gather the styles again.
 */
#include "panels/GridPartTarget.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "grids/EditedGridPart.h"
#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "model/DisplayStyle.h"
#include "panels/ActiveDocumentWatch.h"
#include "panels/PanelActiveDocumentController.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/undo/UndoManager.h"

namespace {

constexpr int DefaultPart = EditedGridPart::InIntervalDays;

// The title keys with and without the interval name, for the parts that
// name it.
struct TitleKeys
{
    const char *named;
    const char *generic;
};

// Covers the parts whose title can name the grids' interval. For a code that neither this nor
// plainTitleKey knows, partTitle returns an empty string.
std::optional<TitleKeys> titleKeys(int code)
{
    switch (code) {
    case EditedGridPart::InIntervalDays:
        return TitleKeys{"AllInIntervalDaysMenuItemTitle", "AllInIntervalDaysGenericIntervalTypeMenuItemTitle"};
    case EditedGridPart::OutOfIntervalDays:
        return TitleKeys{"AllOutOfIntervalDaysMenuItemTitle", "AllOutOfIntervalDaysGenericIntervalTypeMenuItemTitle"};
    case EditedGridPart::PageInIntervalDays:
        return TitleKeys{"CurrentInIntervalDaysMenuItemTitle", "CurrentInIntervalDaysGenericIntervalTypeMenuItemTitle"};
    case EditedGridPart::PageOutOfIntervalDays:
        return TitleKeys{"CurrentOutOfIntervalDaysMenuItemTitle",
                         "CurrentOutOfIntervalDaysGenericIntervalTypeMenuItemTitle"};
    case EditedGridPart::PageAllCells:
        return TitleKeys{"CurrentIntervalMenuItemTitle", "CurrentIntervalGenericMenuItemTitle"};
    default:
        return std::nullopt;
    }
}

// partTitle asks here first; nullptr sends it on to titleKeys. The two switches share no code, and
// one added to both would get its plain title.
const char *plainTitleKey(int code)
{
    switch (code) {
    case EditedGridPart::SelectedDays:
        return "GridPartSelectedDays";
    case EditedGridPart::AllCells:
        return "GridPartAllCells";
    case EditedGridPart::AllDays:
        return "GridPartAllDays";
    case EditedGridPart::Title:
        return "GridPartTitle";
    case EditedGridPart::DayNames:
        return "GridPartDayNames";
    case EditedGridPart::PageAllDays:
        return "GridPartPageAllDays";
    case EditedGridPart::PageTitle:
        return "GridPartPageTitle";
    case EditedGridPart::PageDayNames:
        return "GridPartPageDayNames";
    default:
        return nullptr;
    }
}

// Skips null and keeps the order of first appearance: adding A, B and A again leaves A, B.
void appendOnce(QList<DisplayStyle *> &styles, DisplayStyle *style)
{
    if (style && !styles.contains(style))
        styles.append(style);
}

} // namespace

// The part is read during construction, so the function passed in must already work. m_part is
// declared before m_priorPart and is therefore set when m_priorPart calls it. If the part read is
// the selected days, m_priorPart names no way back and DefaultPart stands in for it.
GridPartTarget::GridPartTarget(PanelActiveDocumentController &activeDocument, std::function<int()> part,
                               std::function<void(int)> setPart)
    : m_activeDocument(activeDocument)
    , m_part(std::move(part))
    , m_setPart(std::move(setPart))
    , m_priorPart(m_part())
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    m_pageWatch = center.addObserver(CalendarLayoutCurrentPageDidChangeNotification, nullptr,
                                     [this](const Notification &notification) {
                                         // The layout is looked up at each notification, because
                                         // the active document and its current layout can change
                                         // while the observer stays the same.
                                         if (notification.sender() == currentLayout())
                                             adjustTargetStyles();
                                     });
    m_selectedDaysWatch = center.addObserver(GridInspectedTargetDisplayStylesChanged, nullptr,
                                             [this](const Notification &notification) {
                                                 if (notification.sender() == currentLayout()
                                                     && notification.userInfo().isEmpty())
                                                     selectedDaysChanged();
                                             });
    m_documentWatch = std::make_unique<ActiveDocumentWatch>(
        m_activeDocument, &CalendarDocument::displayItemSelectionChanged, [this] { selectedDaysChanged(); });
}

GridPartTarget::~GridPartTarget() = default;

// Returned without its type since it serves only for comparison with a notification's sender.
const void *GridPartTarget::currentLayout() const
{
    CalendarDocument *document = m_activeDocument.document();
    return document ? document->currentLayout() : nullptr;
}

// Selected items that are not grids are left out, and without a document the list is empty. It is
// built anew on each call, so no grid pointers are kept between calls.
QList<Grid *> GridPartTarget::grids() const
{
    QList<Grid *> grids;
    if (CalendarDocument *document = m_activeDocument.document())
        for (DisplayItem *item : document->selectedDisplayItems())
            if (auto *grid = dynamic_cast<Grid *>(item))
                grids.append(grid);
    return grids;
}

QSet<DisplayStyle *> GridPartTarget::selectedStylesOfGrids() const
{
    QSet<DisplayStyle *> styles;
    for (const Grid *grid : grids())
        styles.unite(grid->selection().selectedDisplayStyles());
    return styles;
}

void GridPartTarget::choosePart(int code)
{
    const int current = part();
    // Choosing the selected days when they are already the part and no styles are selected means
    // leaving them. With AllDays as the prior part, the code becomes AllDays; if the prior part is
    // the selected days too, it becomes DefaultPart.
    if (m_selectedStyles.isEmpty() && code == EditedGridPart::SelectedDays && current == EditedGridPart::SelectedDays)
        code = m_priorPart != EditedGridPart::SelectedDays ? m_priorPart : DefaultPart;
    // Remembered before the new part is stored, and never as the selected days. Going from AllDays
    // to the selected days and choosing those again therefore keeps AllDays as the part to return
    // to.
    if (current != EditedGridPart::SelectedDays)
        m_priorPart = current;
    m_setPart(code);
    if (code != EditedGridPart::SelectedDays)
        for (Grid *grid : grids())
            grid->clearSelectedDays();
    adjustTargetStyles();
    m_activeDocument.updatePanels();
}

// Also runs when the document watch reports. The styles are refreshed first because choosePart and
// stylesOfPart read them. Selected days take over the part; when none are left, the selected days
// give way to the prior part or DefaultPart. Any other part stays, but its styles are gathered
// again, as the grids themselves may have changed.
void GridPartTarget::selectedDaysChanged()
{
    m_selectedStyles = selectedStylesOfGrids();
    if (!m_selectedStyles.isEmpty())
        choosePart(EditedGridPart::SelectedDays);
    else if (part() == EditedGridPart::SelectedDays)
        choosePart(m_priorPart != EditedGridPart::SelectedDays ? m_priorPart : DefaultPart);
    else
        adjustTargetStyles();
}

QList<DisplayStyle *> GridPartTarget::stylesOfPart(const QList<Grid *> &grids, int code,
                                                   const QSet<DisplayStyle *> &selected)
{
    QList<DisplayStyle *> styles;
    if (code == EditedGridPart::SelectedDays) {
        // A QSet has no fixed order, so the styles of the selected days come in no particular one.
        for (DisplayStyle *style : selected)
            appendOnce(styles, style);
        return styles;
    }
    for (Grid *grid : grids) {
        for (GridCellKind kind : EditedGridPart::kinds(code)) {
            // A part of the whole calendar gives one master for each kind in each grid. A part of
            // the page goes on to the styles by date, where missing ones are asked to be created
            // so that there is something to edit.
            if (EditedGridPart::isCalendar(code)) {
                appendOnce(styles, grid->masterStyles().master(kind));
                continue;
            }
            if (const auto byDate = grid->inspectionStyles().stylesByDate(kind, WhenMissing::Create))
                for (DisplayStyle *style : *byDate)
                    appendOnce(styles, style);
        }
    }
    return styles;
}

void GridPartTarget::adjustTargetStyles()
{
    const int code = part();
    const QList<Grid *> selectedGrids = grids();
    // The grids are told before stylesOfPart reads from them. For the selected days this is left
    // out, as those styles come from m_selectedStyles.
    if (code != EditedGridPart::SelectedDays)
        for (Grid *grid : selectedGrids)
            grid->inspectedElementsChanged();
    QList<ManagedObject *> objects;
    for (DisplayStyle *style : stylesOfPart(selectedGrids, code, m_selectedStyles))
        objects.append(style);
    // Emptied first, so that every binding reads again even for equal styles.
    m_targetStyles.setContent({});
    m_targetStyles.setContent(objects);
    // Comes last because observers such as the part pop-up read the target as soon as they are
    // told.
    m_observers.changed();
}

QList<DisplayStyle *> GridPartTarget::targets() const
{
    QList<DisplayStyle *> styles;
    for (const KeyPathLink &link : m_targetStyles.content())
        if (auto *style = dynamic_cast<DisplayStyle *>(link.managedObject()))
            styles.append(style);
    return styles;
}

bool GridPartTarget::isLockEnabled() const
{
    return part() == EditedGridPart::SelectedDays;
}

bool GridPartTarget::canApplyFromCalendar() const
{
    return part() == EditedGridPart::SelectedDays || EditedGridPart::isPage(part());
}

QString GridPartTarget::partTitle(int code) const
{
    if (const char *key = plainTitleKey(code))
        return ovString(QLatin1String(key));
    const std::optional<TitleKeys> keys = titleKeys(code);
    if (!keys)
        return {};
    QString name;
    bool agree = true;
    const QList<Grid *> selected = grids();
    // Each grid after the first is compared with the one before it, and once agree is false it
    // stays so. "May" and "May" keep the name; "May" and "June" lead to the generic title, as do
    // an empty name and an empty selection.
    for (const Grid *grid : selected) {
        const QString gridName = grid->intervalName();
        agree = agree && (grid == selected.first() || gridName == name);
        name = gridName;
    }
    if (selected.isEmpty() || !agree || name.isEmpty())
        return ovString(QLatin1String(keys->generic));
    return ovString(QLatin1String(keys->named)).replace(QStringLiteral("%@"), name);
}

bool GridPartTarget::userAgrees(const char *titleKey, const char *messageKey) const
{
    AlertRequest alert;
    alert.messageText = ovString(QLatin1String(titleKey));
    alert.informativeText = ovString(QLatin1String(messageKey));
    alert.buttons = {ovString(QStringLiteral("OK")), ovString(QStringLiteral("Cancel"))};
    // OK is the first button, so the order of the buttons above decides what counts as agreement:
    // swapped, Cancel would let the change go ahead.
    return Prompter::current().runAlert(alert) == AlertAnswer::First;
}

void GridPartTarget::applyToEntireCalendar()
{
    if (grids().isEmpty() || !userAgrees("ApplyStyleToEntireCalendarTitle", "ApplyStyleToEntireCalendarMsg"))
        return;
    const int code = part();
    // Opened after the question, so a refusal adds no undo group, and open until the method
    // returns, so the changes to all grids are undone together.
    const UndoManager::Grouping oneStep(m_activeDocument.undoManager());
    for (Grid *grid : grids()) {
        // Parts of the whole calendar apply their master style; the page's parts and the selected
        // days apply the style of the grid elements.
        if (EditedGridPart::isCalendar(code))
            grid->applyMasterDisplayStyleToEntireCalendar(code);
        else
            grid->applyGridElementStyleToEntireCalendar(code);
    }
    adjustTargetStyles();
}

void GridPartTarget::applyFromCalendar()
{
    // The question stands last in the condition, so the user is not asked when the part is one of
    // the whole calendar's or no grid is selected.
    if (!canApplyFromCalendar() || grids().isEmpty()
        || !userAgrees("ApplyStyleFromCalendarTitle", "ApplyStyleFromCalendarMsg"))
        return;
    const int code = part();
    const UndoManager::Grouping oneStep(m_activeDocument.undoManager());
    for (Grid *grid : grids())
        grid->applyGridElementStyleFromCalendar(code);
    // The grids' styles may be different ones after the change, so the target is filled again and
    // the bound controls read the new values.
    adjustTargetStyles();
}
