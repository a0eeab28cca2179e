#include "app/FrontDocumentKeys.h"

#include "app/CalendarDocumentController.h"
#include "editing/window/CalendarWindow.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenuBar>

FrontDocumentKeys::FrontDocumentKeys(QWidget &floating, CalendarDocumentController &documents)
    : QObject(&floating)
    , m_documents(documents)
{
    floating.installEventFilter(this);
}

bool FrontDocumentKeys::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches the floating window itself only when the view that has
    // the focus left it unused.
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    CalendarWindow *front = m_documents.frontmostWindow();
    if (!front)
        return false;
    const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
    for (QAction *item : front->menuBar()->findChildren<QAction *>()) {
        if (item->menu() || !item->shortcuts().contains(pressed))
            continue;
        item->trigger();
        return true;
    }
    return false;
}
