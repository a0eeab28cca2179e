#include "document/StackingOrder.h"

#include "elements/items/DisplayItem.h"

#include <QHash>
#include <QSet>

#include <algorithm>

QList<DisplayItem *> StackingOrder::arranged(const QStringList &guids, const QList<DisplayItem *> &elements,
                                             Mismatch *mismatch)
{
    Mismatch found;
    // Only a guid held by exactly one element places it.
    QHash<QString, DisplayItem *> byGuid;
    QSet<QString> shared;
    for (DisplayItem *element : elements) {
        const QString guid = element->guid();
        if (guid.isEmpty() || shared.contains(guid))
            continue;
        if (byGuid.contains(guid)) {
            byGuid.remove(guid);
            shared.insert(guid);
        } else {
            byGuid.insert(guid, element);
        }
    }
    QList<DisplayItem *> order;
    order.reserve(elements.size());
    QSet<QString> placed;
    for (const QString &guid : guids) {
        if (placed.contains(guid)) {
            found.repeatedGuids.append(guid);
            continue;
        }
        DisplayItem *element = byGuid.value(guid);
        if (!element) {
            found.unknownGuids.append(guid);
            continue;
        }
        placed.insert(guid);
        order.append(element);
    }
    QList<DisplayItem *> unplaced;
    for (DisplayItem *element : elements) {
        if (!placed.contains(element->guid()) || !byGuid.contains(element->guid()))
            unplaced.append(element);
    }
    std::stable_sort(unplaced.begin(), unplaced.end(),
                     [](const DisplayItem *a, const DisplayItem *b) { return a->guid() < b->guid(); });
    found.unplacedCount = int(unplaced.size());
    order.append(unplaced);
    if (mismatch)
        *mismatch = found;
    return order;
}

QStringList StackingOrder::guidsOf(const QList<DisplayItem *> &order)
{
    QStringList guids;
    guids.reserve(order.size());
    for (const DisplayItem *element : order)
        guids.append(element->guid());
    return guids;
}

bool StackingOrder::moveToFront(QList<DisplayItem *> &order, const QList<DisplayItem *> &items)
{
    const QList<DisplayItem *> before = order;
    for (auto item = items.crbegin(); item != items.crend(); ++item) {
        if (order.removeOne(*item))
            order.append(*item);
    }
    return order != before;
}

bool StackingOrder::moveToBack(QList<DisplayItem *> &order, const QList<DisplayItem *> &items)
{
    const QList<DisplayItem *> before = order;
    for (DisplayItem *item : items) {
        if (order.removeOne(item))
            order.prepend(item);
    }
    return order != before;
}

bool StackingOrder::moveForward(QList<DisplayItem *> &order, const QList<DisplayItem *> &items)
{
    bool moved = false;
    for (auto item = items.crbegin(); item != items.crend(); ++item) {
        const qsizetype at = order.indexOf(*item);
        if (at >= 0 && at < order.size() - 1) {
            order.swapItemsAt(at, at + 1);
            moved = true;
        }
    }
    return moved;
}

bool StackingOrder::moveBackward(QList<DisplayItem *> &order, const QList<DisplayItem *> &items)
{
    bool moved = false;
    for (DisplayItem *item : items) {
        const qsizetype at = order.indexOf(item);
        if (at > 0) {
            order.swapItemsAt(at, at - 1);
            moved = true;
        }
    }
    return moved;
}
