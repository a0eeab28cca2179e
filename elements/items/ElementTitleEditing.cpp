#include "elements/items/ElementTitleEditing.h"

#include "elements/items/DisplayItem.h"
#include "elements/items/FieldEditorWatcher.h"
#include "elements/items/ItemConstants.h"
#include "elements/items/TitleEditorHost.h"
#include "elements/tokenviews/OVDateTokenTextView.h"
#include "model/Calendar.h"
#include "model/Event.h"
#include "platform/notify/NotificationCenter.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QtMath>

#include <algorithm>

ElementTitleEditing::ElementTitleEditing(DisplayItem &item)
    : m_item(item)
{
}

ElementTitleEditing::~ElementTitleEditing()
{
    fieldEditorCleanup();
}

TitleEditableObject *ElementTitleEditing::targetTitleEditableObject() const
{
    if (m_target == &m_item)
        return m_target;
    // A deleted object is kept only for undo to bring back: nothing to write to.
    const std::shared_ptr<const ManagedObject> target = m_targetLife.lock();
    return target && !target->isDeleted() ? m_target : nullptr;
}

OVDateTokenTextView *ElementTitleEditing::titleFieldEditor() const
{
    return m_editor.data();
}

OVDateTokenTextView *ElementTitleEditing::beginTitleEditor(TitleEditorHost &host, const QRectF &pageRect,
                                                           TitleEditableObject *object, TitleSelection selection)
{
    TitleEditableObject *target = object ? object : &m_item;
    const QRectF rect = pageRect.isNull() ? m_item.titleEditorRect() : pageRect;
    if (m_editingTitle)
        endFieldEditor();
    OVDateTokenTextView *editor = host.titleFieldEditor(*target);
    if (!editor)
        return nullptr;
    // The view's one editor: an edit elsewhere that holds it ends first.
    FieldEditorWatcher::relinquishEditor(editor);
    m_editingTitle = true;
    takeOverEditor(host, editor, target);
    updateFieldEditorFrame(host.viewRectFromPageRect(rect));
    editor->show();
    editor->raise();
    if (editor->isVisible() && editor->isEnabled()) {
        editor->setFocus(Qt::OtherFocusReason);
        auto *event = dynamic_cast<Event *>(target);
        if (event && m_item.calendar())
            m_item.calendar()->selectEvent(event, SelectionChange::Replace);
        // An edit begun by a click on an event's title selects nothing:
        // the click puts the caret, as the caller asked.
        if (selection == TitleSelection::All)
            editor->selectAll();
        else
            editor->moveCursor(QTextCursor::End);
    } else {
        endFieldEditor();
    }
    m_item.redraw().markCacheStale();
    m_item.needsDisplay();
    m_titleChanged = false;
    return m_editor;
}

void ElementTitleEditing::takeOverEditor(TitleEditorHost &host, OVDateTokenTextView *editor, TitleEditableObject *target)
{
    m_editor = editor;
    m_host = &host;
    m_target = target;
    const auto *object = dynamic_cast<const ManagedObject *>(target);
    m_targetLife = object && target != &m_item ? object->weak_from_this() : std::weak_ptr<const ManagedObject>();
    m_titleAtStart = target->titleAttributedString();

    // The text floats over the element, which draws everything behind it.
    editor->setFrameShape(QFrame::NoFrame);
    editor->viewport()->setAutoFillBackground(false);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setAttributedString(m_titleAtStart);

    m_watcher = new FieldEditorWatcher(
        editor, [this](QEvent *event) { return handleEditorEvent(event); },
        [this] {
            // The view took its editor away: nothing of it is left to touch.
            m_watcher = nullptr;
            m_editor = nullptr;
            endFieldEditor();
        },
        [this] { commitEdit(); });
    QObject::connect(editor, &QTextEdit::textChanged, m_watcher, [this] { m_titleChanged = true; });
    QObject::connect(editor, &OVDateTokenTextView::editCancelled, m_watcher, [this] { endFieldEditor(); });
    m_cancelObserver = NotificationCenter::defaultCenter().addObserver(
        DisplayItemCancelTitleEditRequestedNotification, nullptr, [this](const Notification &) { endFieldEditor(); });
}

bool ElementTitleEditing::handleEditorEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return handleKeyPress(static_cast<QKeyEvent *>(event));
    case QEvent::FocusOut: {
        // A menu over the editor, or another window, leaves the edit running.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            commitEdit();
        return false;
    }
    case QEvent::Move:
    case QEvent::Resize:
        m_item.needsDisplay();
        return false;
    default:
        return false;
    }
}

bool ElementTitleEditing::handleKeyPress(QKeyEvent *event)
{
    const bool commandKey = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (commandKey)
        return false;
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // Return ends the edit as in every line editor of the desktop; a title
    // has lines all the same, and Shift-Return starts the next one.
    if (event->key() == Qt::Key_Return && event->modifiers() & Qt::ShiftModifier)
        m_editor->insertText(AttributedString(QStringLiteral("\n")));
    else
        commitEdit();
    return true;
}

void ElementTitleEditing::letEditorCover()
{
    if (m_editor)
        m_editor->viewport()->setAutoFillBackground(true);
}

std::optional<qreal> ElementTitleEditing::editorPageHeight() const
{
    if (!m_editor || !m_host)
        return std::nullopt;
    return m_host->pageRectFromViewRect(m_editor->geometry()).height();
}

void ElementTitleEditing::letEditorGrow()
{
    if (!m_editor || !m_watcher)
        return;
    const int leastHeight = m_editor->height();
    // Through the watcher, so that the next edit of this editor is left alone.
    QObject::connect(m_editor->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                     m_watcher, [this, leastHeight] { growEditorToText(leastHeight); });
    growEditorToText(leastHeight);
}

void ElementTitleEditing::growEditorToText(int leastHeight)
{
    const int textHeight = qCeil(m_editor->viewHeightOfText()) + 2 * m_editor->frameWidth();
    updateFieldEditorFrame({.height = std::max(leastHeight, textHeight)});
}

void ElementTitleEditing::commitEdit()
{
    if (!m_editor)
        return;
    TitleEditableObject *target = targetTitleEditableObject();
    const AttributedString text = m_editor->attributedString();
    const bool write = m_titleChanged && target && text != m_titleAtStart;
    // Ended first: writing the title changes a key that would end it from
    // inside the write.
    endFieldEditor();
    if (write)
        target->setTitleAttributedString(text);
}

void ElementTitleEditing::endFieldEditor()
{
    m_editingTitle = false;
    fieldEditorCleanup();
    m_item.needsDisplay();
}

void ElementTitleEditing::fieldEditorCleanup()
{
    m_cancelObserver.reset();
    // Disarmed before the keyboard moves, so that losing it commits nothing.
    if (FieldEditorWatcher *watcher = m_watcher.data()) {
        m_watcher = nullptr;
        watcher->disarm();
    }
    if (OVDateTokenTextView *editor = m_editor.data()) {
        m_editor = nullptr;
        if (editor->hasFocus()) {
            if (QWidget *view = editor->parentWidget())
                view->setFocus(Qt::OtherFocusReason);
            if (editor->hasFocus())
                editor->clearFocus();
        }
        editor->hide();
    }
    m_host = nullptr;
    m_target = nullptr;
    m_targetLife.reset();
    m_titleAtStart = AttributedString();
}

void ElementTitleEditing::updateFieldEditorFrame(const FieldEditorFrame &change)
{
    if (!m_editor)
        return;
    QRect frame = m_editor->geometry();
    frame.moveLeft(change.x.value_or(frame.x()));
    frame.moveTop(change.y.value_or(frame.y()));
    frame.setWidth(change.width.value_or(frame.width()));
    frame.setHeight(change.height.value_or(frame.height()));
    m_editor->setGeometry(frame);
    m_editor->update();
}

void ElementTitleEditing::syncFieldEditorShape()
{
    if (m_editor && m_host && m_target == &m_item)
        updateFieldEditorFrame(m_host->viewRectFromPageRect(m_item.titleEditorRect()));
}

void ElementTitleEditing::checkEndEditForChangedKey(const QString &key)
{
    if (m_editingTitle && !m_suppressEndEditForChange.isRaised() && DisplayItem::isCopyKey(key))
        endFieldEditor();
}
