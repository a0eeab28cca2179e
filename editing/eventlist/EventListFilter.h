#pragma once

#include <QSet>
#include <QString>

class Event;

// Which events the event list shows: those whose title contains the search
// text (case ignored; an empty text asks nothing), and of those the kinds the
// user chose by the mask of "EventListShownTypes" (1 plain events, 2
// occurrences of a series, 4 occurrences edited alone) or, whatever their
// kind, those selected on the page's selected grids. A mask of 0 shows
// nothing at all.
class EventListFilter
{
public:
    enum KindBit {
        PlainEvents = 1,
        Occurrences = 2,
        DetachedOccurrences = 4,
    };
    static constexpr int AllKinds = PlainEvents | Occurrences | DetachedOccurrences;

    // The bit of the event's kind; 0 for an event of no listed kind.
    static int kindBit(const Event &event);

    int shownKinds = AllKinds;
    QString searchText;
    // Selected on selected grids, shown even when their kind is hidden.
    QSet<const Event *> gridSelected;

    bool accepts(const Event &event) const;
    bool isKindShown(const Event &event) const { return (shownKinds & kindBit(event)) != 0; }
};
