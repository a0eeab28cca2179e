#pragma once

#include <QList>
#include <QStringList>

class DisplayItem;

// The stacking order of one page's elements, bottom first: rebuilt from the
// guid list the page stored, and changed by the four moves of the Arrange
// menu. The stored list comes from a file and is never trusted: whatever it
// gets wrong about the page's elements is repaired and reported.
class StackingOrder
{
public:
    // What a stored list got wrong. Nothing to repair when all are empty.
    struct Mismatch
    {
        // Guids of no element of the page, and guids listed more than once
        // (dropped).
        QStringList unknownGuids;
        QStringList repeatedGuids;
        // Elements the list does not place (put on top); an element whose guid
        // it shares with another, or lacks, cannot be placed by any list.
        int unplacedCount = 0;
        bool isEmpty() const { return unknownGuids.isEmpty() && repeatedGuids.isEmpty() && unplacedCount == 0; }
    };

    // The elements in the order the guids give, then those the list does not
    // place, by guid (by their order in `elements` between equal guids), so
    // that a repaired page stacks the same way on every opening.
    static QList<DisplayItem *> arranged(const QStringList &guids, const QList<DisplayItem *> &elements,
                                         Mismatch *mismatch = nullptr);
    static QStringList guidsOf(const QList<DisplayItem *> &order);

    // Each answers whether the order changed. Front: the given elements on
    // top, keeping their given order from the top down; back: at the bottom,
    // likewise from the bottom up; forward and backward: each one step,
    // unless already at that end. Elements not in the order are ignored.
    static bool moveToFront(QList<DisplayItem *> &order, const QList<DisplayItem *> &items);
    static bool moveToBack(QList<DisplayItem *> &order, const QList<DisplayItem *> &items);
    static bool moveForward(QList<DisplayItem *> &order, const QList<DisplayItem *> &items);
    static bool moveBackward(QList<DisplayItem *> &order, const QList<DisplayItem *> &items);
};
