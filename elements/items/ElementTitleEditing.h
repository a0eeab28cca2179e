#pragma once

#include "platform/values/NestingCounter.h"

#include <QString>

#include <functional>

class DisplayItem;

// The in-place editing of a page element's title, as far as the element keeps
// it: whether an edit runs, how its editor is taken off the page, and which
// changes of the element end it. The editor itself belongs to the page view.
class ElementTitleEditing
{
public:
    using CloseEditor = std::function<void()>;

    explicit ElementTitleEditing(DisplayItem &item);
    // A running edit's editor goes with the element.
    ~ElementTitleEditing();
    ElementTitleEditing(const ElementTitleEditing &) = delete;
    ElementTitleEditing &operator=(const ElementTitleEditing &) = delete;

    // An editor now shows the title; `closeEditor` takes it off the page. A
    // running edit is ended first.
    void editorBegan(CloseEditor closeEditor);
    bool isEditingTitle() const { return m_editingTitle; }

    // Ends the edit without writing its text back, and redraws the element.
    void endFieldEditor();
    // A change of any key of the element's dictionary form ends the running
    // edit: what the editor shows may no longer fit the element.
    void checkEndEditForChangedKey(const QString &key);
    // Lets such changes through while raised (a grid changing itself while
    // one of its titles is edited).
    [[nodiscard]] NestingCounter::Scope suppressingEndEditForChange() { return m_suppressEndEditForChange.raised(); }

private:
    void fieldEditorCleanup();

    DisplayItem &m_item;
    bool m_editingTitle = false;
    CloseEditor m_closeEditor;
    NestingCounter m_suppressEndEditForChange;
};
