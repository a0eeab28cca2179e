/*
 * Registers the commands that act on a page's elements, most of them by walking small tables that
 * pair a command name with the value its action needs. Adding, stacking and selecting go to the
 * element controller, while arranging goes to the document. The checks read the layout and the
 * selection each time they are asked. All the lambdas capture this object, so it must stay at one
 * address while its table is in use.
 */
#include "editing/window/ElementCommands.h"

#include "document/CalendarDocument.h"
#include "document/commands/ElementArrangement.h"
#include "document/commands/ElementType.h"
#include "editing/DisplayItemController.h"
#include "elements/items/DisplayItem.h"

#include <algorithm>

namespace {

struct StackingCommand
{
    const char *name;
    DisplayItemController::StackingMove move;
};

// The same move value feeds both the action and its check, so a new row here is enough to add a
// stacking command.
constexpr StackingCommand StackingCommands[] = {
    {"moveSelectionForward:", DisplayItemController::StackingMove::Forward},
    {"moveSelectionToFront:", DisplayItemController::StackingMove::ToFront},
    {"moveSelectionBackward:", DisplayItemController::StackingMove::Backward},
    {"moveSelectionToBack:", DisplayItemController::StackingMove::ToBack},
};

struct ArrangeCommandName
{
    const char *name;
    ArrangeCommand command;
};

// The names are the keys commands are looked up by; menus or buttons that send them must use the
// same spelling, colon included.
constexpr ArrangeCommandName ArrangeCommands[] = {
    {"centerVertOnLayout:", ArrangeCommand::CenterVertOnLayout},
    {"centerHorizOnLayout:", ArrangeCommand::CenterHorizOnLayout},
    {"centerVertOnPage:", ArrangeCommand::CenterVertOnPage},
    {"centerHorizOnPage:", ArrangeCommand::CenterHorizOnPage},
    {"alignCentersVert:", ArrangeCommand::AlignCentersVert},
    {"alignCentersHoriz:", ArrangeCommand::AlignCentersHoriz},
    {"alignLeftEdges:", ArrangeCommand::AlignLeftEdges},
    {"alignRightEdges:", ArrangeCommand::AlignRightEdges},
    {"alignTopEdges:", ArrangeCommand::AlignTopEdges},
    {"alignBottomEdges:", ArrangeCommand::AlignBottomEdges},
};

constexpr ElementType AddedKinds[] = {ElementType::MonthGrid, ElementType::MiniCalendars, ElementType::Note,
                                      ElementType::Picture};

} // namespace

// The code becomes part of the name, so each kind is a command of its own: code 3 gives
// "addCalendarElement:3". The constructor registers through this method too, which keeps both
// sides in step.
QString ElementCommands::addElementCommand(int typeCode)
{
    return QStringLiteral("addCalendarElement:%1").arg(typeCode);
}

ElementCommands::ElementCommands(CalendarDocument &document, DisplayItemController &elements)
    : m_document(document)
    , m_elements(elements)
{
    // The kind is captured by value because the loop variable is gone by the time the command
    // runs. Only kinds listed in AddedKinds get a command; a name built from another code finds
    // none in this table.
    for (const ElementType kind : AddedKinds)
        m_table.add(addElementCommand(int(kind)), [this, kind] { m_elements.addDisplayItemOfType(int(kind)); },
                    [this] { return m_document.currentLayout() != nullptr; });

    for (const StackingCommand &command : StackingCommands) {
        const auto move = command.move;
        m_table.add(QLatin1String(command.name), [this, move] { m_elements.moveSelection(move); },
                    [this, move] { return m_elements.canMoveSelection(move); });
    }

    for (const ArrangeCommandName &command : ArrangeCommands) {
        const ArrangeCommand arrange = command.command;
        m_table.add(QLatin1String(command.name), [this, arrange] { m_document.arrangeSelection(arrange); },
                    [this, arrange] {
                        // The arrangement's own rule is asked first, about the visible selected
                        // elements only. The locks are looked at only if it agrees.
                        return ElementArrangement::canApply(arrange, m_elements.visibleSelectedDisplayItems())
                            && selectionUnlocked();
                    });
    }

    // Replaces the selection with the visible elements, and is disabled on a page that has none.
    m_table.add(QStringLiteral("selectAll:"), [this] { m_elements.setSelectedObjects(m_elements.visibleDisplayItems()); },
                [this] { return !m_elements.visibleDisplayItems().isEmpty(); });
    m_table.add(QStringLiteral("selectNone:"), [this] { m_elements.setSelectedObjects({}); },
                [this] { return m_elements.hasSelection(); });
}

bool ElementCommands::selectionUnlocked() const
{
    // As the inspector's lock shows it: a mixed selection counts as locked.
    const QList<DisplayItem *> selected = m_elements.visibleSelectedDisplayItems();
    // One locked element among three is enough to make this false. An empty selection gives true,
    // so refusing to arrange nothing is left to ElementArrangement::canApply().
    return std::none_of(selected.cbegin(), selected.cend(), [](const DisplayItem *item) { return item->locked(); });
}
