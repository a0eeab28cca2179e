/*
 * Keeps the shown items and a selected index, and signals when either changes.
 */
#include "widgets/icongrid/ItemArrayController.h"

ItemArrayController::ItemArrayController(QObject *parent)
    : QObject(parent)
{
}

void ItemArrayController::setContent(const QList<QVariantMap> &items)
{
    m_items = items;
    // The items are announced first, so listeners already have the new list when a cleared
    // selection is signalled.
    Q_EMIT arrangedObjectsChanged();
    if (m_selectionIndex >= m_items.size())
        setSelectionIndex(NoSelection);
}

void ItemArrayController::setSelectionIndex(qsizetype index)
{
    const qsizetype selection = index >= 0 && index < m_items.size() ? index : NoSelection;
    if (selection == m_selectionIndex)
        return;
    m_selectionIndex = selection;
    Q_EMIT selectionIndexChanged();
}

QVariantMap ItemArrayController::selectedObject() const
{
    return m_selectionIndex == NoSelection ? QVariantMap() : m_items.at(m_selectionIndex);
}
