#pragma once

#include "platform/notify/NotificationObserver.h"
#include "platform/text/AttributedString.h"
#include "platform/values/NestingCounter.h"

#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

class DisplayItem;
class FieldEditorWatcher;
class ManagedObject;
class OVDateTokenTextView;
class QEvent;
class QKeyEvent;
class TitleEditableObject;
class TitleEditorHost;

// How a new edit selects the title it shows.
enum class TitleSelection {
    // Where the editor puts the caret: after the text.
    Caret,
    All,
};

// The in-place editing of a title on the page: the element's own, or that of
// an object the element shows (an event in a grid). The page view's title
// editor is put over the text, filled with the title and given the keyboard;
// the element watches it for the rest of the edit.
//
// - Return and keypad Enter end the edit and write the text back; so does
//   the editor losing the keyboard to another widget (not to a menu or
//   another window). Shift-Return starts a new line.
// - Escape, the layout's cancel request, a change of any key of the element's
//   dictionary form (unless held back), a new edit, the element leaving its
//   document and the element going all end the edit without writing back.
// - The text is written back, as one undo step of the target's title, only
//   when it differs from the title the edit started with.
// - Whichever way an edit ends, the editor is hidden, lets go of the
//   keyboard (the page view takes it) and reports no more to the element;
//   an editor the view destroys mid-edit ends the edit too.
// - The view's editor serves one edit at a time: an edit of another element
//   that takes it ends this one as losing the keyboard does.
class ElementTitleEditing
{
public:
    explicit ElementTitleEditing(DisplayItem &item);
    ~ElementTitleEditing();
    ElementTitleEditing(const ElementTitleEditing &) = delete;
    ElementTitleEditing &operator=(const ElementTitleEditing &) = delete;

    // Puts the host's editor over `pageRect` (the element's titleEditorRect
    // for a null one) with the title of `object` (the element's own for null). A
    // running edit ends first. Answers the editor, null when the host gives
    // none or it cannot take the keyboard (no edit runs then).
    OVDateTokenTextView *beginTitleEditor(TitleEditorHost &host, const QRectF &pageRect, TitleEditableObject *object,
                                          TitleSelection selection);
    bool isEditingTitle() const { return m_editingTitle; }
    // Whose title is being edited; null when none, or when that object (a
    // managed object other than the element) was deleted meanwhile.
    TitleEditableObject *targetTitleEditableObject() const;
    OVDateTokenTextView *titleFieldEditor() const;
    // Whether the text was typed in since the edit began.
    bool titleChanged() const { return m_titleChanged; }

    // For the rest of the running edit the editor grows downwards as the
    // text needs, never below the height it was given.
    void letEditorGrow();
    // For the rest of the running edit the editor hides what lies under it:
    // for a title edited over a busy cell.
    void letEditorCover();
    // The running editor's height in the page's points; none without one.
    std::optional<qreal> editorPageHeight() const;

    // Writes a changed text back, then ends the edit.
    void commitEdit();
    // Ends the edit without writing its text back, and redraws the element.
    void endFieldEditor();

    // Where the editor goes, in the view's coordinates: a component left
    // out keeps the editor's own (any number, -1 included, is a real one).
    struct FieldEditorFrame
    {
        std::optional<int> x{}, y{}, width{}, height{};
    };
    void updateFieldEditorFrame(const FieldEditorFrame &frame);
    void updateFieldEditorFrame(const QRect &viewRect)
    {
        updateFieldEditorFrame(
            FieldEditorFrame{viewRect.x(), viewRect.y(), viewRect.width(), viewRect.height()});
    }
    // Puts the editor back over the element's own title (the element's
    // titleEditorRect), after the element moved; an editor of another
    // object's title stays where it is.
    void syncFieldEditorShape();

    // A change of any key of the element's dictionary form ends the running
    // edit: what the editor shows may no longer fit the element.
    void checkEndEditForChangedKey(const QString &key);
    // Lets such changes through while raised (a grid changing itself while
    // one of its titles is edited).
    [[nodiscard]] NestingCounter::Scope suppressingEndEditForChange() { return m_suppressEndEditForChange.raised(); }

private:
    bool handleEditorEvent(QEvent *event);
    bool handleKeyPress(QKeyEvent *event);
    void takeOverEditor(TitleEditorHost &host, OVDateTokenTextView *editor, TitleEditableObject *target);
    void growEditorToText(int leastHeight);
    void fieldEditorCleanup();

    DisplayItem &m_item;
    bool m_editingTitle = false;
    bool m_titleChanged = false;
    QPointer<OVDateTokenTextView> m_editor;
    QPointer<FieldEditorWatcher> m_watcher;
    // Set only while an edit runs, and dropped when its editor goes.
    TitleEditorHost *m_host = nullptr;
    TitleEditableObject *m_target = nullptr;
    // Whether the target still exists, for a target other than the element.
    std::weak_ptr<const ManagedObject> m_targetLife;
    AttributedString m_titleAtStart;
    NotificationObserver m_cancelObserver;
    NestingCounter m_suppressEndEditForChange;
};
