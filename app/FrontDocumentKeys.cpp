#include "app/FrontDocumentKeys.h"

#include "app/CalendarDocumentController.h"
#include "editing/window/CalendarWindow.h"
#include "panels/PanelFieldEdit.h"
#include "widgets/fontcolor/FontAndColorPanels.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QMenuBar>

namespace {

// The font and colour panels and the dialogs the panes share: panels of the
// program, though made as dialogs.
bool isSharedPanel(const QWidget *window)
{
    return FontAndColorPanels::shared().isSharedDialog(window);
}

// A floating window of the program: a tool window or a shared panel, never a
// document window, another dialog or a sheet, which keep their keys.
bool isFloatingWindow(const QObject *object)
{
    if (!object->isWidgetType())
        return false;
    const auto *widget = static_cast<const QWidget *>(object);
    return widget->isWindow() && (widget->windowType() == Qt::Tool || isSharedPanel(widget));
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

namespace {

// A plain text field's own history of what was typed in it.
bool keepsItsOwnSteps(const QWidget &field, bool undo)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(&field))
        return !line->isReadOnly() && (undo ? line->isUndoAvailable() : line->isRedoAvailable());
    const QTextDocument *text = nullptr;
    if (const auto *rich = qobject_cast<const QTextEdit *>(&field))
        text = rich->isReadOnly() ? nullptr : rich->document();
    else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(&field))
        text = plain->isReadOnly() ? nullptr : plain->document();
    return text && (undo ? text->isUndoAvailable() : text->isRedoAvailable());
}

} // namespace

bool FrontDocumentKeys::undoInField(QWidget &field, const QKeyEvent &key)
{
    // A panel's field takes back its own edit, not yet written, first; past
    // it the document's steps are undone and redone, as in the document's
    // window. Other text fields keep the steps of their typing.
    const bool undo = key.matches(QKeySequence::Undo);
    // A shared panel's fields hold the panel's value, given to the document
    // at once, or when their entry ends: only an entry under way is theirs.
    if (isSharedPanel(field.window())) {
        if (!undo || !FontAndColorPanels::shared().takeBackUnfinishedEntry(field))
            runFrontWindowItem(key);
        return true;
    }
    for (QWidget *view = &field; view && !view->isWindow(); view = view->parentWidget()) {
        if (auto *edited = dynamic_cast<PanelFieldEdit *>(view)) {
            if (undo && edited->undoFieldEdit())
                return true;
            runFrontWindowItem(key);
            return true;
        }
    }
    if (keepsItsOwnSteps(field, undo))
        return false;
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
