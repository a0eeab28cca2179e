/*
 * Fills a command table whose entries act on the document's layouts and templates, each paired
 * with a condition where it needs one. The entries hold a reference to the document, which must
 * outlive the table.
 */
#include "editing/window/LayoutCommands.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayoutArrayController.h"
#include "document/templates/TemplateController.h"

namespace {

void showTemplates(CalendarDocument &document, TemplateTarget target)
{
    // Editing ends first, and the target is set before the window opens, because the same window
    // serves both template commands.
    document.endTextEditing();
    TemplateController *templates = document.templateController();
    templates->setAddNewLayout(target);
    templates->displayTemplatesWindow();
}

} // namespace

LayoutCommands::LayoutCommands(CalendarDocument &document)
{
    const auto hasLayout = [&document] { return document.currentLayout() != nullptr; };
    m_table.add(QStringLiteral("addCalendarLayout:"), [&document] { document.layoutsController()->addCalendarLayout(); },
                hasLayout);
    m_table.add(QStringLiteral("renameCalendarLayout:"),
                [&document] { document.layoutsController()->renameCalendarLayout(); }, hasLayout);
    // Removal asks the controller whether it is allowed, where the neighbouring commands only need
    // a current layout.
    m_table.add(QStringLiteral("removeCalendarLayout:"),
                [&document] { document.layoutsController()->removeCalendarLayout(); },
                [&document] { return document.layoutsController()->validateMenuItem(RemoveLayoutTag); });
    m_table.add(QStringLiteral("applyTemplateToCurrLayout:"),
                [&document] { showTemplates(document, TemplateTarget::CurrentLayout); }, hasLayout);
    // Has no condition: a new layout can be added from a template even when no layout is current.
    m_table.add(QStringLiteral("addCalendarLayoutFromTemplate:"),
                [&document] { showTemplates(document, TemplateTarget::NewLayout); });
    m_table.add(QStringLiteral("createTemplate:"), [&document] {
        document.endTextEditing();
        document.templateController()->createTemplate();
    }, hasLayout);
}
