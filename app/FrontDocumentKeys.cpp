#include "app/FrontDocumentKeys.h"

#include "app/CalendarDocumentController.h"
#include "editing/window/CalendarWindow.h"
#include "panels/PanelFieldEdit.h"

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
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    auto *widget = static_cast<QWidget *>(watched);
    if (widget == QApplication::focusWidget() && isFloatingWindow(widget->window())
        && (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)))
        return undoInField(*widget, *key);
    // A key reaches the floating window itself only when the view that has
    // the focus left it unused: a field keeps the keys it edits with.
    return isFloatingWindow(watched) && runFrontWindowItem(*key);
}

bool FrontDocumentKeys::undoInField(QWidget &field, const QKeyEvent &key)
{
    // A field's own edit, not yet written, is taken back first; past it,
    // and for Redo, the document's steps are undone and redone, as in the
    // document's window.
    if (key.matches(QKeySequence::Undo)) {
        for (QWidget *view = &field; view && !view->isWindow(); view = view->parentWidget()) {
            if (auto *edited = dynamic_cast<PanelFieldEdit *>(view))
                if (edited->undoFieldEdit())
                    return true;
        }
    }
    runFrontWindowItem(key);
    return true;
}

bool FrontDocumentKeys::runFrontWindowItem(const QKeyEvent &key)
{
    CalendarWindow *front = m_documents.frontmostWindow();
    if (!front)
        return false;
    const QKeySequence pressed(key.keyCombination());
    for (QAction *item : front->menuBar()->findChildren<QAction *>()) {
        if (item->menu() || !item->shortcuts().contains(pressed))
            continue;
        item->trigger();
        return true;
    }
    return false;
}
