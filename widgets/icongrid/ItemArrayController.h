#pragma once

#include <QList>
#include <QObject>
#include <QVariantMap>

// A list of dictionaries in the order they are shown, with at most one of them
// selected: what a browser's view shows and selects through.
class ItemArrayController : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype NoSelection = -1;

    explicit ItemArrayController(QObject *parent = nullptr);

    const QList<QVariantMap> &arrangedObjects() const { return m_items; }
    // New items; the selected index stays while it still names an item.
    void setContent(const QList<QVariantMap> &items);

    qsizetype selectionIndex() const { return m_selectionIndex; }
    // An index naming no item clears the selection.
    void setSelectionIndex(qsizetype index);
    // The selected item, or an empty dictionary.
    QVariantMap selectedObject() const;

Q_SIGNALS:
    void arrangedObjectsChanged();
    void selectionIndexChanged();

private:
    QList<QVariantMap> m_items;
    qsizetype m_selectionIndex = NoSelection;
};
