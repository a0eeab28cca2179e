/*
 * Binds a key of the selected elements by prefixing the path from the controller: "x" becomes
 * "selection.displayItemArrayController.selection.x".
 */
#include "panels/ElementBindings.h"

#include "platform/bindings/KeyPathLink.h"
#include "platform/bindings/ViewBinding.h"

std::unique_ptr<BoundValue> bindSelectedElements(const KeyPathLink &activeDocument, const QString &key,
                                                 const BindingOptions &options)
{
    return bindValue(activeDocument, QStringLiteral("selection.displayItemArrayController.selection.") + key, options);
}
