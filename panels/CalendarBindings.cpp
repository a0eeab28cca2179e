/*
 * Reaches calendar and layout keys by putting prefixes before them; a layout key passes through
 * both functions, so width is bound as selection.calendar.currentLayout.width.
 */
#include "panels/CalendarBindings.h"

#include "platform/bindings/KeyPathLink.h"
#include "platform/bindings/ViewBinding.h"

std::unique_ptr<BoundValue> bindCalendarKey(const KeyPathLink &activeDocument, const QString &key,
                                            const BindingOptions &options)
{
    return bindValue(activeDocument, QStringLiteral("selection.calendar.") + key, options);
}

std::unique_ptr<BoundValue> bindCurrentLayoutKey(const KeyPathLink &activeDocument, const QString &key,
                                                 const BindingOptions &options)
{
    // Adds only the layout's part of the path; bindCalendarKey() adds the rest.
    return bindCalendarKey(activeDocument, QStringLiteral("currentLayout.") + key, options);
}
