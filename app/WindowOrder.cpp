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
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
        auto *window = static_cast<QWidget *>(watched);
        if (window->isWindow()) {
            m_activated.removeIf([window](const QPointer<QWidget> &known) { return !known || known == window; });
            m_activated.prepend(window);
        }
    }
    return false;
}
