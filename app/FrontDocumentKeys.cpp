#include "app/FrontDocumentKeys.h"

#include "app/CalendarDocumentController.h"
#include "editing/window/CalendarWindow.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

namespace {

// A floating window of the program: a tool window, never a document
// window, a dialog or a sheet, which keep their keys.
bool isFloatingWindow(const QObject *object)
{
    if (!object->isWidgetType())
        return false;
    const auto *widget = static_cast<const QWidget *>(object);
    return widget->isWindow() && widget->windowType() == Qt::Tool;
}

} // namespace

FrontDocumentKeys::FrontDocumentKeys(CalendarDocumentController &documents, QObject *parent)
    : QObject(parent)
    , m_documents(documents)
{
    qApp->installEventFilter(this);
}

FrontDocumentKeys::~FrontDocumentKeys()
{
    qApp->removeEventFilter(this);
}

bool FrontDocumentKeys::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches the floating window itself only when the view that has
    // the focus left it unused: a field keeps the keys it edits with.
    if (event->type() != QEvent::KeyPress || !isFloatingWindow(watched))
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
