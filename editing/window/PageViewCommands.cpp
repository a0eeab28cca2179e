/*
 * Applies font, colour, alignment and picture changes to the elements selected on the page. Each
 * command reads the panels and the visible selection when it runs, not when it is registered. The
 * picture command has the widest reach: selected days of a single grid come first, then the
 * selected elements, then the current layout, and its menu title is worked out from the same
 * selection.
 */
#include "editing/window/PageViewCommands.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "editing/DisplayItemController.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/Note.h"
#include "elements/items/UndoableEdit.h"
#include "grids/Grid.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/OVManagedObjectContext.h"
#include "model/UndoActionNames.h"
#include "platform/strings/LocalizedString.h"
#include "platform/undo/UndoManager.h"
#include "widgets/fontcolor/FontAndColorPanels.h"

namespace {

struct AlignmentCommand
{
    const char *name;
    TextAlignment alignment;
};

constexpr AlignmentCommand AlignmentCommands[] = {
    {"alignLeft:", TextAlignment::Left},
    {"alignCenter:", TextAlignment::Center},
    {"alignRight:", TextAlignment::Right},
    {"alignJustified:", TextAlignment::Justified},
};

// One selected grid with days selected gives them the picture; any other
// selection its elements.
QList<DisplayStyle *> selectedDayStyles(const QList<DisplayItem *> &selected)
{
    // Days count only when their grid is the sole selected element; with two grids selected the
    // list is empty and the elements themselves get the picture.
    if (selected.size() != 1)
        return {};
    const auto *grid = dynamic_cast<const Grid *>(selected.first());
    if (!grid)
        return {};
    const QSet<DisplayStyle *> &styles = grid->selection().selectedDisplayStyles();
    // Copied out of a set, so the order is arbitrary and days that share a style appear once.
    return {styles.cbegin(), styles.cend()};
}

// Grids of type 0 and 1 have titles of their own. Another grid type matches neither cast's cases
// and ends at the generic title.
QString pictureTitleKeyFor(const DisplayItem &item)
{
    if (const auto *grid = dynamic_cast<const Grid *>(&item)) {
        if (grid->gridType() == 0)
            return QStringLiteral("ChangeMonthBackgroundPicture");
        if (grid->gridType() == 1)
            return QStringLiteral("ChangeMiniCalendarBackgroundPicture");
    }
    if (const auto *note = dynamic_cast<const Note *>(&item))
        return note->noteType() == 0 ? QStringLiteral("ChangeNoteBackgroundPicture")
                                     : QStringLiteral("ChangePictureBackgroundPicture");
    return QStringLiteral("ChangeGenericPicture");
}

} // namespace

PageViewCommands::PageViewCommands(CalendarDocument &document, DisplayItemController &elements,
                                   FontAndColorPanels &panels)
    : m_document(document)
    , m_elements(elements)
    , m_panels(panels)
{
    const auto anySelected = [this] { return m_elements.hasSelection(); };
    m_table.add(QStringLiteral("changeFont:"), [this] {
        const QList<DisplayItem *> selected = m_elements.visibleSelectedDisplayItems();
        const QFont font = m_panels.selectedFont();
        // The edit object lives until the lambda returns, so the changes to all the selected
        // elements fall within one edit, made from the first of them.
        const UndoableEdit edit(*selected.first(), "ChangeFontActionName");
        for (DisplayItem *item : selected)
            item->changeFontTo(font);
    }, anySelected);
    m_table.add(QStringLiteral("changeColor:"), [this] {
        const QList<DisplayItem *> selected = m_elements.visibleSelectedDisplayItems();
        const QColor color = m_panels.selectedColor();
        const UndoableEdit edit(*selected.first(), "ChangeColorActionName");
        for (DisplayItem *item : selected)
            item->changeColor(color);
    }, anySelected);
    for (const AlignmentCommand &command : AlignmentCommands) {
        // Copied and captured by value because the table keeps the lambda after the loop has
        // ended.
        const TextAlignment alignment = command.alignment;
        m_table.add(QLatin1String(command.name), [this, alignment] {
            const QList<DisplayItem *> selected = m_elements.visibleSelectedDisplayItems();
            const UndoableEdit edit(*selected.first(), "ChangeTextAlignmentActionName");
            for (DisplayItem *item : selected)
                item->setTextAlignment(alignment);
        }, [this] {
            // The first selected element alone decides whether the command is enabled, though the
            // action sets the alignment on all of them.
            const QList<DisplayItem *> selected = m_elements.visibleSelectedDisplayItems();
            return !selected.isEmpty() && selected.first()->canSetTextAlignment();
        });
    }
    // Stays enabled with nothing selected, since the picture then goes to the layout. The title is
    // computed anew at each validation.
    m_table.addValidated(QStringLiteral("changePicture:"), [this] { changePicture(); },
                         [this] { return CommandState{true, changePictureTitle(), {}}; });
}

std::optional<QFont> PageViewCommands::font() const
{
    const QList<DisplayItem *> selected = m_elements.visibleSelectedDisplayItems();
    return selected.isEmpty() ? std::nullopt : selected.first()->font();
}

std::optional<QColor> PageViewCommands::color() const
{
    const QList<DisplayItem *> selected = m_elements.visibleSelectedDisplayItems();
    // An element without a valid colour is treated like an empty selection.
    if (selected.isEmpty() || !selected.first()->color().isValid())
        return std::nullopt;
    return selected.first()->color();
}

void PageViewCommands::changePicture()
{
    // The panel comes before any change, so cancelling leaves both the page and the undo action
    // name untouched.
    const std::optional<QString> path = CalendarImage::runOpenFilePanelForImages();
    if (!path)
        return;
    // Read after the panel has closed, so the picture goes to what is selected at that moment.
    const QList<DisplayItem *> selected = m_elements.visibleSelectedDisplayItems();
    const QList<DisplayStyle *> days = selectedDayStyles(selected);
    if (!days.isEmpty()) {
        for (DisplayStyle *day : days)
            day->changePicture(*path);
    } else if (!selected.isEmpty()) {
        // Reached when no days are selected, which includes a single grid without selected days:
        // the grid as a whole then gets the picture.
        for (DisplayItem *item : selected)
            item->changePicture(*path);
    } else if (CalendarLayout *layout = m_document.currentLayout()) {
        layout->changePicture(*path);
    }
    // One name covers the whole change, however many days or elements took the picture.
    m_document.undoManager()->setActionName(localizedUndoActionName("ChangePictureActionName"));
    m_document.managedObjectContext()->processPendingChanges();
}

QString PageViewCommands::changePictureTitle() const
{
    const QList<DisplayItem *> selected = m_elements.visibleSelectedDisplayItems();
    // Three day styles selected in one grid give the plural title and one gives the grid element
    // title. Two selected elements give 0 here and the plural through their own count, and a lone
    // element without days is named by its kind.
    const qsizetype days = selectedDayStyles(selected).size();
    if (selected.isEmpty())
        return ovString(QStringLiteral("ChangeBackgroundPicture"));
    if (days == 1)
        return ovString(QStringLiteral("ChangeGridElementPicture"));
    if (days > 1 || selected.size() > 1)
        return ovString(QStringLiteral("ChangeGenericPicturePlural"));
    return ovString(pictureTitleKeyFor(*selected.first()));
}
