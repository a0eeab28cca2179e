#include "elements/items/ElementTitleEditing.h"

#include "elements/items/DisplayItem.h"

ElementTitleEditing::ElementTitleEditing(DisplayItem &item)
    : m_item(item)
{
}

ElementTitleEditing::~ElementTitleEditing()
{
    fieldEditorCleanup();
}

void ElementTitleEditing::editorBegan(CloseEditor closeEditor)
{
    if (m_editingTitle)
        endFieldEditor();
    m_editingTitle = true;
    m_closeEditor = std::move(closeEditor);
}

void ElementTitleEditing::endFieldEditor()
{
    m_editingTitle = false;
    fieldEditorCleanup();
    m_item.needsDisplay();
}

void ElementTitleEditing::fieldEditorCleanup()
{
    // Taken first: closing the editor may call back into the element.
    if (const CloseEditor close = std::exchange(m_closeEditor, nullptr))
        close();
}

void ElementTitleEditing::checkEndEditForChangedKey(const QString &key)
{
    if (m_editingTitle && !m_suppressEndEditForChange.isRaised() && DisplayItem::isCopyKey(key))
        endFieldEditor();
}
