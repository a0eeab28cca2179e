#include "platform/windowsystem/WindowSystemRequests.h"

#include <QGuiApplication>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

void sendWindowSystemRequests()
{
#if QT_CONFIG(xcb)
    if (!qGuiApp)
        return;
    // The offscreen platform answers as X too, but may have no connection.
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t *connection = x11 ? x11->connection() : nullptr)
        xcb_flush(connection);
#endif
}
