#pragma once

#include "document/LayoutRenameSheet.h"
#include "platform/notify/NotificationObserver.h"
#include "platform/store/KeyObservation.h"

#include <QAbstractListModel>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

class Calendar;
class CalendarLayout;

// Tags of the Layout menu's items; a layout's item is tagged with its row,
// from 0.
enum LayoutMenuTag {
    RemoveLayoutTag = -1,
    AddLayoutTag = -3,
    AddLayoutFromTemplateTag = -4,
    CreateTemplateTag = -5,
    LayoutMenuSeparatorTag = -100,
};

// The list of a calendar's page layouts, sorted by title, as one document
// window shows it: the rows of a list view, the toolbar's layouts pop-up and
// the Layout menu. Its selection is the calendar's current layout; there is
// no second one to keep in step. Adding, removing, renaming and switching
// are each one named undo step, and the list follows whatever changes the
// layouts or their titles, undo included.
class CalendarLayoutArrayController : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit CalendarLayoutArrayController(QObject *parent = nullptr);
    ~CalendarLayoutArrayController() override;

    // The calendar whose layouts are listed; null lists none.
    void setContent(Calendar *calendar);
    Calendar *content() const { return m_calendar; }
    // The layouts by title.
    const QList<CalendarLayout *> &arrangedObjects() const { return m_arranged; }
    // The row of the calendar's current layout; -1 without one.
    int selectionIndex() const;
    CalendarLayout *currentLayout() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // The title; the current layout is checked.
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Editing a row renames its layout.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // The window the rename sheet belongs to.
    void setCalendarDocWindow(QWidget *window) { m_window = window; }
    // The toolbar's layouts pop-up shows the Layout menu, made again each
    // time it opens.
    void setToolbarPopUpButton(QPushButton *button);
    // In the toolbar's overflow the item is a submenu of the same items.
    void setToolbarItem(QAction *item);
    void buildPopUpButton();
    // A new Layout menu (see fillLayoutMenu) that fills itself each time it opens.
    QMenu *layoutMenu(QWidget *parent);
    // A layouts' item each (the current one checked), then adding from a
    // template, adding, removing, and saving as a template, by LayoutMenuTag.
    void fillLayoutMenu(QMenu &menu);
    // Removing is refused for the last layout; the rest is always possible.
    bool validateMenuItem(int tag) const;
    // What the item tagged `tag` does.
    void performMenuItem(int tag);

    // The new layout has the current one's size and page set-up, the
    // printer's margins, and a title no other layout has; it becomes current
    // and the inspector shows the layout's tab.
    void addCalendarLayout();
    // The current layout goes and the one after it (the new last one for the
    // last) becomes current; never the last remaining layout.
    void removeCalendarLayout();
    void insert() { addCalendarLayout(); }
    void remove() { removeCalendarLayout(); }
    // The rename sheet opens on the window with the current layout's title;
    // OK renames (an empty name keeps the title), Cancel leaves it.
    void renameCalendarLayout();
    void renameOk();
    void renameCancel();
    LayoutRenameSheet *renameSheet() const { return m_renameSheet; }
    // The layout of row `row` becomes current.
    void changeCalendarLayout(int row);
    // One row up or down, wrapping round at the ends.
    void changeToPreviousLayout();
    void changeToNextLayout();

Q_SIGNALS:
    // Items handled by the document's templates.
    void addCalendarLayoutFromTemplateRequested();
    void createTemplateRequested();

private:
    // Sorts the layouts again and names those without a title.
    void rearrangeObjects();
    void titleUntitledLayouts();
    void makeCurrent(CalendarLayout *layout);
    void didEndRenameSheet(bool renamed);

    Calendar *m_calendar = nullptr;
    QList<CalendarLayout *> m_arranged;
    QPointer<QWidget> m_window;
    QPointer<QPushButton> m_popUpButton;
    QPointer<QMenu> m_popUpMenu;
    QPointer<QAction> m_toolbarItem;
    QPointer<QMenu> m_toolbarItemMenu;
    QPointer<LayoutRenameSheet> m_renameSheet;
    NotificationObserver m_titleObserver;
    KeyObservation m_layoutsObservation;
    KeyObservation m_currentLayoutObservation;
    bool m_rearranging = false;
};
