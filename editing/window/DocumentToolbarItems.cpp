/*
 * Builds the three items this window adds to its toolbar, each when the toolbar asks for it by
 * identifier, and connects them to the document, the window or the search callback. The layouts
 * button is also kept in a guarded pointer, so that a layout title change, heard through the
 * notification centre, can rewrite its text later. The lambdas on the buttons, the menu entries
 * and the search field capture this object, so it has to stay alive as long as those widgets can
 * send signals.
 */
#include "editing/window/DocumentToolbarItems.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "document/CalendarLayoutArrayController.h"
#include "document/commands/ElementType.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/strings/LocalizedString.h"
#include "widgets/WidgetsConstants.h"
#include "widgets/images/NamedImages.h"
#include "widgets/toolbar/KWToolbar.h"
#include "widgets/toolbar/KWToolbarItem.h"
#include "widgets/toolbar/SendAction.h"

#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

namespace {

// These strings are matched exactly against the identifiers the toolbar passes in. The search
// identifier is also the object name of the line edit, so changing it changes both.
const QString AddCalendarElementItem = QStringLiteral("AddCalendarElement");
const QString CalendarLayoutsItem = QStringLiteral("CalendarLayouts");
const QString SearchFieldItem = QStringLiteral("SearchField");

struct ElementChoice
{
    ElementType type;
    const char *titleKey;
    const char *imageName;
};

// Each row becomes one menu entry, in this order, below the entry for a new event. The title key
// is looked up when the menu is built, so the table can stay constexpr.
constexpr ElementChoice ElementChoices[] = {
    {ElementType::MonthGrid, "AddMonthGridMenuItem", "monthgrid"},
    {ElementType::MiniCalendars, "AddMiniCalendarsMenuItem", "minicalendar"},
    {ElementType::Note, "AddNoteMenuItem", "calendarnote"},
    {ElementType::Picture, "AddPictureMenuItem", "mediabrowser"},
};

QIcon namedIcon(const char *name)
{
    return QIcon(QPixmap::fromImage(NamedImages::image(QLatin1String(name))));
}

} // namespace

// A title change may be announced before the layouts item has been made; showCurrentLayout() then
// returns early. It reads the title from the document and not from the notification, so news of
// some other layout merely writes the same text again. The observer is declared last in the class
// and so is destroyed first, before the members its callback reads.
DocumentToolbarItems::DocumentToolbarItems(CalendarDocument &document, QWidget &window,
                                           std::function<void(const QString &)> search)
    : m_document(document)
    , m_window(window)
    , m_search(std::move(search))
    , m_titleObserver(NotificationCenter::defaultCenter().addObserver(
          CalendarLayoutTitleChangedNotification, nullptr, [this](const Notification &) { showCurrentLayout(); }))
{
}

// The list of identifiers stays as it was passed in, here and for the default items below.
void DocumentToolbarItems::adjustToolbarAllowedItemIdentifiers(QStringList &, KWToolbar &)
{
}

void DocumentToolbarItems::adjustToolbarDefaultItemIdentifiers(QStringList &, KWToolbar &)
{
}

KWToolbarItem *DocumentToolbarItems::toolbarItemForItemIdentifierFinishSetup(KWToolbar &toolbar,
                                                                             const QString &identifier,
                                                                             ToolbarItemUse, bool *finishSetup)
{
    // The pull-down shows its label, not a picture, so the description's
    // narrow bounds would cut it.
    if (identifier == AddCalendarElementItem) {
        *finishSetup = false;
        // The flag is cleared for this item alone; the other two leave it as the caller set it.
        return addElementItem(toolbar, identifier);
    }
    if (identifier == CalendarLayoutsItem)
        return layoutsItem(toolbar, identifier);
    if (identifier == SearchFieldItem)
        return searchItem(toolbar, identifier);
    return nullptr;
}

void DocumentToolbarItems::willAddToolbarItem(KWToolbarItem &item, KWToolbar &)
{
    // The action names are those DocumentWindowCommands registers, so the two have to change
    // together.
    if (item.itemIdentifier() == NSToolbarShowFontsItemIdentifier)
        item.setActionName(QStringLiteral("toggleFontPanel:"));
    else if (item.itemIdentifier() == NSToolbarShowColorsItemIdentifier)
        item.setActionName(QStringLiteral("toggleColorPanel:"));
}

void DocumentToolbarItems::showCurrentLayout()
{
    // The guarded pointer is null until layoutsItem() has run, and again once the button has been
    // deleted.
    if (!m_layoutsButton)
        return;
    const CalendarLayout *layout = m_document.currentLayout();
    // With no current layout the button is emptied, so it doesn't keep the title of a layout that
    // is gone.
    m_layoutsButton->setText(layout ? layout->title() : QString());
}

KWToolbarItem *DocumentToolbarItems::addElementItem(KWToolbar &toolbar, const QString &identifier)
{
    auto *item = new KWToolbarItem(identifier, &toolbar);
    auto *button = new QToolButton;
    item->setLabel(toolbar.itemStringProperty(LabelItemProperty, identifier));
    item->setToolTip(toolbar.itemStringProperty(ToolTipItemProperty, identifier));
    // Label and tool tip are read back from the item, so the item has to be given them first.
    button->setText(item->label());
    button->setToolTip(item->toolTip());
    button->setIcon(namedIcon("insertElement"));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A click opens the menu at once; the button has no action of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    // QToolButton::setMenu() takes no ownership, so the button is made the menu's parent to have
    // it deleted along with it.
    auto *menu = new QMenu(button);
    // A new event is the event list's: the window's command makes it.
    menu->addAction(namedIcon("insertEvent"), ovString(QStringLiteral("NewEventMenuItem")), button, [this] {
        // The window is held as a plain QWidget. If it isn't an ActionTarget the cast gives null
        // and the entry does nothing.
        if (auto *target = dynamic_cast<ActionTarget *>(&m_window))
            target->performActionNamed(QStringLiteral("newCalendarEvent:"), nullptr);
    });
    for (const ElementChoice &choice : ElementChoices) {
        const ElementType type = choice.type;
        menu->addAction(namedIcon(choice.imageName), ovString(QLatin1String(choice.titleKey)), button, [this, type] {
            // The adder is looked at on the click, not when the menu is built, so one set after
            // the toolbar exists still takes effect.
            if (m_addElement)
                m_addElement(type);
            else
                m_document.elementCreation().addDisplayItemOfType(type);
        });
    }
    button->setMenu(menu);
    item->setView(button);
    return item;
}

KWToolbarItem *DocumentToolbarItems::layoutsItem(KWToolbar &toolbar, const QString &identifier)
{
    auto *item = new KWToolbarItem(identifier, &toolbar);
    auto *button = new QPushButton;
    button->setToolTip(toolbar.itemStringProperty(ToolTipItemProperty, identifier));
    item->setView(button);
    // Remembered before showCurrentLayout() is called below, which would otherwise find no button
    // and leave this one blank.
    m_layoutsButton = button;
    CalendarLayoutArrayController *layouts = m_document.layoutsController();
    layouts->setCalendarDocWindow(&m_window);
    layouts->setToolbarPopUpButton(button);
    showCurrentLayout();
    return item;
}

KWToolbarItem *DocumentToolbarItems::searchItem(KWToolbar &toolbar, const QString &identifier)
{
    auto *item = new KWToolbarItem(identifier, &toolbar);
    auto *field = new QLineEdit;
    field->setObjectName(SearchFieldItem);
    field->setClearButtonEnabled(true);
    field->setPlaceholderText(toolbar.itemStringProperty(LabelItemProperty, identifier));
    field->setToolTip(toolbar.itemStringProperty(ToolTipItemProperty, identifier));
    field->setMinimumWidth(140);
    // textChanged also fires when the text is set by code or emptied with the clear button; the
    // callback then gets the new text, an empty string in the second case. With the field as
    // context, the connection ends when the field goes.
    QObject::connect(field, &QLineEdit::textChanged, field, [this](const QString &text) {
        // Calling an empty std::function throws, so a window that passes no search callback is
        // allowed for here.
        if (m_search)
            m_search(text);
    });
    item->setLabel(toolbar.itemStringProperty(LabelItemProperty, identifier));
    item->setView(field);
    return item;
}
