#include "app/WindowOrder.h"

#include <QApplication>
#include <QEvent>

QList<QWidget *> WindowOrder::windowsInOrder() const
{
    QList<QWidget *> windows;
    for (const QPointer<QWidget> &window : m_activated)
        if (window)
            windows.append(window);
    for (QWidget *window : QApplication::topLevelWidgets())
        if (!windows.contains(window))
            windows.append(window);
    return windows;
}

QList<QWidget *> WindowOrder::visibleWindowsInOrder() const
{
    QList<QWidget *> visible;
    for (QWidget *window : windowsInOrder())
        if (window->isVisible())
            visible.append(window);
    return visible;
}

bool WindowOrder::eventFilter(QObject *watched, QEvent *event)
{
    // A window shown comes up in front of the others at once; its
    // activation follows only when the window system gets to it, and a
    // window placed meanwhile must cascade from it.
    if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) && watched->isWidgetType()) {
        auto *window = static_cast<QWidget *>(watched);
        if (window->isWindow()) {
            m_activated.removeIf([window](const QPointer<QWidget> &known) { return !known || known == window; });
            m_activated.prepend(window);
        }
    }
    return false;
}
