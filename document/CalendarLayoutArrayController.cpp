/*
 * Keeps a calendar's layouts as a sorted list model and builds the toolbar menus from the same
 * rows. Changes arrive through the title notification and two key observations; each runs
 * rearrangeObjects and then buildPopUpButton, in that order, because a menu item's tag is a row of
 * m_arranged. A chosen item goes through performMenuItem to a command, which edits the calendar
 * inside an UndoableEdit. The current layout is read from the calendar whenever it is needed, so
 * undo can change it without leaving a stale copy here.
 */
#include "document/CalendarLayoutArrayController.h"

#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "document/LayoutRenameSheet.h"
#include "elements/items/UndoableEdit.h"
#include "elements/tokens/PanelServices.h"
#include "model/Calendar.h"
#include "model/ModelConstants.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/UndoRegistrationPause.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

const QString LayoutsKey = QStringLiteral("layouts");
// The inspector's tab of the current layout, on its calendar pane.
constexpr int LayoutInspectorTab = 1;

QString menuText(const char *key)
{
    return localizedString(QString::fromLatin1(key), OVStringsTable);
}

} // namespace

CalendarLayoutArrayController::CalendarLayoutArrayController(QObject *parent)
    : QAbstractListModel(parent)
{
    // A new title can move a layout to another row, so the rows are sorted again before the menus
    // take their tags from them.
    m_titleObserver = NotificationCenter::defaultCenter().addObserver(
        CalendarLayoutTitleChangedNotification, nullptr, [this](const Notification &) {
            rearrangeObjects();
            buildPopUpButton();
        });
}

CalendarLayoutArrayController::~CalendarLayoutArrayController() = default;

void CalendarLayoutArrayController::setContent(Calendar *calendar)
{
    m_calendar = calendar;
    // The observations of the previous calendar are dropped first, so with a null calendar nothing
    // is followed any more.
    m_layoutsObservation = {};
    m_currentLayoutObservation = {};
    if (calendar) {
        // Undo and redo bring layouts back and take them away behind our back.
        const auto follow = [this](const KeyChange &) {
            rearrangeObjects();
            buildPopUpButton();
        };
        m_layoutsObservation = calendar->observeKey(LayoutsKey, follow);
        m_currentLayoutObservation = calendar->observeKey(CurrentLayoutKey, follow);
    }
    // Needed even with null: rearrangeObjects then empties the rows, and the menus keep only their
    // commands.
    rearrangeObjects();
    buildPopUpButton();
}

// The list --------------------------------------------------------------------------------

void CalendarLayoutArrayController::rearrangeObjects()
{
    // Naming an untitled layout tells us again; one pass is enough.
    if (m_rearranging)
        return;
    // The flag falls back to false on return, so only calls nested in this one are turned away.
    const QScopedValueRollback rearranging(m_rearranging, true);
    beginResetModel();
    m_arranged.clear();
    if (m_calendar) {
        for (ManagedObject *object : m_calendar->layouts()) {
            // Objects of another type and layouts already marked deleted are left out, so
            // m_arranged holds no null pointers.
            if (auto *layout = dynamic_cast<CalendarLayout *>(object); layout && !layout->isDeleted())
                m_arranged.append(layout);
        }
    }
    const auto byTitle = [](const CalendarLayout *a, const CalendarLayout *b) {
        return QString::localeAwareCompare(a->title(), b->title()) < 0;
    };
    // Sorted twice: the first pass fixes the rows from which untitled layouts get their numbers,
    // the second puts the new titles in their place. Being stable, the sort leaves layouts with
    // equal titles in the calendar's order.
    std::stable_sort(m_arranged.begin(), m_arranged.end(), byTitle);
    titleUntitledLayouts();
    std::stable_sort(m_arranged.begin(), m_arranged.end(), byTitle);
    endResetModel();
}

void CalendarLayoutArrayController::titleUntitledLayouts()
{
    // A title the list gives, not one the user chose: no undo step of its
    // own, and listing the layouts never leaves one behind.
    for (qsizetype row = 0; row < m_arranged.size(); ++row) {
        CalendarLayout *layout = m_arranged[row];
        if (!layout->title().isEmpty())
            continue;
        // Lives for one turn of the loop, so recording is paused just around this setTitle.
        const UndoRegistrationPause quiet(layout->managedObjectContext());
        // Rows count from 0 and titles from 1: an untitled layout in row 2 gets the number 3.
        layout->setTitle(stringWithFormat(menuText("DefLayoutTitle"), {int(row + 1)}));
    }
}

CalendarLayout *CalendarLayoutArrayController::currentLayout() const
{
    return m_calendar ? dynamic_cast<CalendarLayout *>(m_calendar->currentLayout()) : nullptr;
}

int CalendarLayoutArrayController::selectionIndex() const
{
    // Gives -1 also when the current layout is not among the rows, since indexOf finds nothing;
    // callers must check before using it as an index.
    CalendarLayout *current = currentLayout();
    return current ? int(m_arranged.indexOf(current)) : -1;
}

int CalendarLayoutArrayController::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent counts 0.
    return parent.isValid() ? 0 : int(m_arranged.size());
}

QVariant CalendarLayoutArrayController::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_arranged.size())
        return {};
    const CalendarLayout *layout = m_arranged[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return layout->title();
    case Qt::CheckStateRole:
        return layout == currentLayout() ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

Qt::ItemFlags CalendarLayoutArrayController::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::NoItemFlags;
}

bool CalendarLayoutArrayController::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // False means nothing was changed: another role, a row out of range, a blank name or the same
    // name. Surrounding spaces are trimmed before comparing, so " Work " leaves a layout titled
    // "Work" untouched.
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_arranged.size())
        return false;
    const QString title = value.toString().trimmed();
    CalendarLayout *layout = m_arranged[index.row()];
    if (title.isEmpty() || title == layout->title())
        return false;
    // No dataChanged is emitted here; the title observer resets the model instead. The layout may
    // then stand in another row, so the index should not be used afterwards.
    layout->setTitle(title);
    return true;
}

// The pop-up and the menu ------------------------------------------------------------------

void CalendarLayoutArrayController::setToolbarPopUpButton(QPushButton *button)
{
    if (m_popUpButton == button)
        return;
    // The QPointer turns null with the delete, so without a new button buildPopUpButton passes
    // this menu over. The button is the menu's parent, so the menu also goes when the button does.
    delete m_popUpMenu;
    m_popUpButton = button;
    if (button) {
        m_popUpMenu = layoutMenu(button);
        button->setMenu(m_popUpMenu);
    }
    buildPopUpButton();
}

void CalendarLayoutArrayController::setToolbarItem(QAction *item)
{
    delete m_toolbarItemMenu;
    m_toolbarItem = item;
    if (item) {
        // A QAction is no widget and cannot be the menu's parent, nor does setMenu take ownership;
        // the delete above frees this menu when the item is replaced.
        m_toolbarItemMenu = layoutMenu(nullptr);
        m_toolbarItemMenu->setTitle(item->text());
        item->setMenu(m_toolbarItemMenu.data());
    }
    buildPopUpButton();
}

void CalendarLayoutArrayController::buildPopUpButton()
{
    if (m_popUpMenu)
        fillLayoutMenu(*m_popUpMenu);
    if (m_toolbarItemMenu)
        fillLayoutMenu(*m_toolbarItemMenu);
}

QMenu *CalendarLayoutArrayController::layoutMenu(QWidget *parent)
{
    auto *menu = new QMenu(menuText("LayoutMenuTitle"), parent);
    // Filling on opening brings the check mark and the enabled states up to date. With this as
    // context, the connection ends with the controller or the menu, whichever goes first.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillLayoutMenu(*menu); });
    fillLayoutMenu(*menu);
    return menu;
}

void CalendarLayoutArrayController::fillLayoutMenu(QMenu &menu)
{
    menu.clear();
    const CalendarLayout *current = currentLayout();
    // Rows are 0 and up and command tags are negative, so one number tells both kinds apart.
    const auto addItem = [this, &menu](const QString &title, int tag) {
        QAction *action = menu.addAction(title);
        action->setData(tag);
        action->setEnabled(validateMenuItem(tag));
        // The tag is captured by value: a layout's item acts on the row it had when the menu was
        // filled, which is why each change of the rows is followed by a refill.
        connect(action, &QAction::triggered, this, [this, tag] { performMenuItem(tag); });
        return action;
    };
    for (qsizetype row = 0; row < m_arranged.size(); ++row) {
        QAction *item = addItem(m_arranged[row]->title(), int(row));
        item->setCheckable(true);
        item->setChecked(m_arranged[row] == current);
    }
    menu.addSeparator()->setData(LayoutMenuSeparatorTag);
    addItem(menuText("AddLayoutFromTemplateString"), AddLayoutFromTemplateTag);
    addItem(menuText("AddLayoutString"), AddLayoutTag);
    addItem(menuText("RemoveLayoutString"), RemoveLayoutTag);
    menu.addSeparator()->setData(LayoutMenuSeparatorTag);
    addItem(menuText("CreateTemplateString"), CreateTemplateTag);
}

bool CalendarLayoutArrayController::validateMenuItem(int tag) const
{
    // One layout, or none current, disables the item; two with a current one enable it.
    // removeCalendarLayout asks the same question again, so calls that bypass the menu obey it
    // too.
    if (tag == RemoveLayoutTag)
        return m_arranged.size() > 1 && currentLayout();
    return true;
}

void CalendarLayoutArrayController::performMenuItem(int tag)
{
    switch (tag) {
    case AddLayoutFromTemplateTag:
        Q_EMIT addCalendarLayoutFromTemplateRequested();
        return;
    case AddLayoutTag:
        addCalendarLayout();
        return;
    case RemoveLayoutTag:
        removeCalendarLayout();
        return;
    case CreateTemplateTag:
        Q_EMIT createTemplateRequested();
        return;
    // Any other tag is taken as a row. A stray one such as -100 fails the range check in
    // changeCalendarLayout and does nothing.
    default:
        changeCalendarLayout(tag);
    }
}

// Commands ---------------------------------------------------------------------------------

void CalendarLayoutArrayController::addCalendarLayout()
{
    if (!m_calendar)
        return;
    // Read before the edit, because the new layout becomes the current one within it.
    const CalendarLayout *current = currentLayout();
    {
        const UndoableEdit edit(*m_calendar, "AddLayoutActionName");
        auto *layout = m_calendar->managedObjectContext()->insertNewObject<CalendarLayout>(CalendarLayoutEntity);
        if (!layout)
            return;
        if (current) {
            layout->setWidth(current->width());
            layout->setHeight(current->height());
            layout->setPrintInfoData(current->printInfoData());
        }
        // Titled before it joins the calendar: the list follows the layouts key, and
        // titleUntitledLayouts would give a layout still without a title its default one.
        layout->setTitle(m_calendar->titleForNewLayout(*layout));
        m_calendar->addLayoutsObject(layout);
        layout->syncMarginsToPage();
        m_calendar->setCurrentLayout(layout);
    }
    rearrangeObjects();
    buildPopUpButton();
    // Without panel services the layout is still added; just the switch of tab is skipped.
    if (PanelServices *inspectors = PanelServices::current())
        inspectors->goToPaneTab(CalendarInspectorPane, LayoutInspectorTab, InspectorShow::IfVisible);
}

void CalendarLayoutArrayController::removeCalendarLayout()
{
    // The row can be -1 although removal is allowed, when the current layout is not listed;
    // nothing is removed then.
    const int row = selectionIndex();
    if (!validateMenuItem(RemoveLayoutTag) || row < 0)
        return;
    // Both layouts are held as pointers, since the observations can rebuild m_arranged during the
    // edit. Of three rows, removing row 0 selects row 1, and removing row 2 selects row 1 as well.
    // At least two rows are certain here, so row - 1 is never negative.
    CalendarLayout *removed = m_arranged[row];
    // The one that followed it takes its place; the one before the last.
    CalendarLayout *next = m_arranged[row + 1 < m_arranged.size() ? row + 1 : row - 1];
    {
        const UndoableEdit edit(*m_calendar, "RemoveLayoutActionName");
        // The current layout moves on first, so the calendar does not point to a layout that is
        // being taken out and deleted.
        m_calendar->setCurrentLayout(next);
        m_calendar->removeLayoutsObject(removed);
        removed->managedObjectContext()->deleteObject(removed);
    }
    rearrangeObjects();
    next->needsDisplay();
    buildPopUpButton();
}

void CalendarLayoutArrayController::renameCalendarLayout()
{
    CalendarLayout *current = currentLayout();
    if (!current)
        return;
    // Made on first use and kept, with finished connected once per sheet so that one OK renames
    // once. If the window takes the sheet with it, the QPointer is null and a new one is made.
    if (!m_renameSheet) {
        m_renameSheet = new LayoutRenameSheet(m_window);
        connect(m_renameSheet, &QDialog::finished, this,
                [this](int result) { didEndRenameSheet(result == QDialog::Accepted); });
    }
    m_renameSheet->nameTextField()->setText(current->title());
    m_renameSheet->nameTextField()->selectAll();
    // Returns at once; the answer comes later through finished to didEndRenameSheet.
    m_renameSheet->open();
}

void CalendarLayoutArrayController::renameOk()
{
    // Accepting emits finished, so this takes the same path as the sheet's own OK.
    if (m_renameSheet)
        m_renameSheet->accept();
}

void CalendarLayoutArrayController::renameCancel()
{
    if (m_renameSheet)
        m_renameSheet->reject();
}

void CalendarLayoutArrayController::didEndRenameSheet(bool renamed)
{
    // Looked up when the sheet closes, so the name goes to the layout that is current at that
    // moment.
    const int row = selectionIndex();
    if (renamed && row >= 0)
        setData(index(row), m_renameSheet->nameTextField()->text(), Qt::EditRole);
}

void CalendarLayoutArrayController::changeCalendarLayout(int row)
{
    if (row >= 0 && row < m_arranged.size())
        makeCurrent(m_arranged[row]);
}

void CalendarLayoutArrayController::changeToPreviousLayout()
{
    const int count = int(m_arranged.size());
    // Adding count keeps the remainder from going negative: from row 0 of 3, (0 - 1 + 3) % 3 is 2,
    // the last row, while -1 % 3 would be -1 and be ignored.
    if (count > 0)
        changeCalendarLayout((selectionIndex() - 1 + count) % count);
}

void CalendarLayoutArrayController::changeToNextLayout()
{
    const int count = int(m_arranged.size());
    // From row 2 of 3 this gives 0. Without a current layout, -1 + 1 selects the first row.
    if (count > 0)
        changeCalendarLayout((selectionIndex() + 1) % count);
}

void CalendarLayoutArrayController::makeCurrent(CalendarLayout *layout)
{
    // Choosing the layout that is already current leaves no undo step behind.
    if (!m_calendar || layout == currentLayout())
        return;
    {
        const UndoableEdit edit(*m_calendar, "ChangeLayoutActionName");
        // Rows and menus are not rebuilt here; the observation of the current layout does that.
        m_calendar->setCurrentLayout(layout);
    }
    layout->needsDisplay();
}
