/*
 * Fills a command table once, at construction, pairing each command name with an action and a rule
 * that is worked out whenever the table asks. The entries hold references to the clipboard and the
 * item controller, which must therefore outlive this object. Change Picture captures the object
 * itself, so it must stay at its address.
 */
#include "editing/PageViewCommands.h"

#include "editing/DisplayItemController.h"
#include "editing/PageClipboard.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/UndoableEdit.h"

namespace {

using TitleAlignment = void (DisplayItem::*)();

// The undo step is opened on the first element and lasts until the function returns, so all the
// alignments are undone together. The empty case leaves before first() is read.
void alignSelectedTitles(DisplayItemController &items, TitleAlignment align)
{
    const QList<DisplayItem *> selected = items.visibleSelectedDisplayItems();
    if (selected.isEmpty())
        return;
    const UndoableEdit step(*selected.first(), nullptr);
    for (DisplayItem *item : selected)
        (item->*align)();
}

} // namespace

PageViewCommands::PageViewCommands(CalendarView &view, PageClipboard &clipboard, DisplayItemController &items)
    : m_pictureChange(view)
{
    using Handling = PageClipboard::SelfHandling;
    m_table.add(QStringLiteral("delete:"), [&clipboard] { clipboard.deleteSelection(Handling::Allowed); },
                [&clipboard] { return clipboard.canDelete(); });
    m_table.add(QStringLiteral("cut:"), [&clipboard] { clipboard.cutSelection(Handling::Allowed); },
                [&clipboard] { return clipboard.canCut(); });
    m_table.add(QStringLiteral("copy:"), [&clipboard] { clipboard.copySelection(Handling::Allowed); },
                [&clipboard] { return clipboard.canCopy(); });
    m_table.add(QStringLiteral("paste:"), [&clipboard] { clipboard.paste(Handling::Allowed); },
                [&clipboard] { return clipboard.canPaste(); });
    m_table.add(QStringLiteral("selectAll:"), [&items] { items.setSelectedObjects(items.visibleDisplayItems()); },
                [&items] { return !items.visibleDisplayItems().isEmpty(); });

    // The first selected element alone decides whether the alignments are enabled; the action then
    // goes to all the selected ones.
    const auto canAlign = [&items] {
        const QList<DisplayItem *> selected = items.visibleSelectedDisplayItems();
        return !selected.isEmpty() && selected.first()->canSetTextAlignment();
    };
    const std::pair<const char *, TitleAlignment> alignments[]{
        {"alignLeft:", &DisplayItem::alignTitleLeft},
        {"alignCenter:", &DisplayItem::alignTitleCenter},
        {"alignRight:", &DisplayItem::alignTitleRight},
        {"alignJustified:", &DisplayItem::alignTitleJustified},
    };
    // The member pointer is copied into the action, because the array it comes from is gone once
    // the constructor returns.
    for (const auto &[name, align] : alignments)
        m_table.add(QLatin1String(name), [&items, align = align] { alignSelectedTitles(items, align); }, canAlign);
    // Always enabled, as with nothing selected it changes the page's background. The title is
    // worked out anew at each validation, so it follows the selection.
    m_table.addValidated(QStringLiteral("changePicture:"), [this] { m_pictureChange.changePicture(); },
                         [this] { return CommandState{true, m_pictureChange.menuTitle(), {}}; });
}
