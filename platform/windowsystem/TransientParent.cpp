/*
 * Records the parent with Qt and, on X, also writes the relation onto a window already on the
 * screen and sends it off.
 */
#include "platform/windowsystem/TransientParent.h"

#include "platform/windowsystem/WindowSystemRequests.h"

#include <QGuiApplication>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

void setTransientParentNow(QWindow &window, QWindow *parent)
{
    window.setTransientParent(parent);
#if QT_CONFIG(xcb)
    // winId() would create a native window that does not exist yet, so both handles are checked
    // before it is called.
    if (!parent || !parent->handle() || !window.handle() || !window.isVisible())
        return;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto parentWindow = xcb_window_t(parent->winId());
    // Format 32 with a count of 1: the property holds a single window id.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &parentWindow);
    sendWindowSystemRequests();
#endif
}
