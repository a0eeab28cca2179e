/*
 * Passes the font or colour chosen in the panels to the element controller, and reads back the
 * selection's own. The commands keep references to both objects, so these must outlive the table.
 */
#include "editing/window/PageStyleCommands.h"

#include "editing/DisplayItemController.h"
#include "widgets/fontcolor/FontAndColorPanels.h"

PageStyleCommands::PageStyleCommands(DisplayItemController &elements, FontAndColorPanels &panels)
    : m_elements(elements)
{
    const auto anySelected = [this] { return m_elements.hasSelection(); };
    m_table.add(QStringLiteral("changeFont:"), [this, &panels] { m_elements.changeFont(panels.selectedFont()); },
                anySelected);
    m_table.add(QStringLiteral("changeColor:"), [this, &panels] { m_elements.changeColor(panels.selectedColor()); },
                anySelected);
}

std::optional<QFont> PageStyleCommands::font() const
{
    return m_elements.font();
}

std::optional<QColor> PageStyleCommands::color() const
{
    // An invalid colour is the controller's way of having none, and becomes an empty optional.
    const QColor color = m_elements.color();
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}
