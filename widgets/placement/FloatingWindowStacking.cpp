#include "widgets/placement/FloatingWindowStacking.h"

#include "platform/windowsystem/TransientParent.h"

#include <QWidget>
#include <QWindow>

void standOnWindow(QWidget &floating, QWidget *window)
{
    // Made now, so a window shown later is shown on its parent.
    floating.winId();
    QWindow *handle = floating.windowHandle();
    if (!handle)
        return;
    QWindow *parent = window ? window->windowHandle() : nullptr;
    const bool changed = handle->transientParent() != parent;
    setTransientParentNow(*handle, parent);
    if (changed && parent && floating.isVisible())
        floating.raise();
}
