#pragma once

#include "model/Attribute.h"
#include "model/AttributeTable.h"
#include "model/OVManagedObject.h"
#include "platform/values/CalendarDate.h"

class CalendarLayout;
class DisplayItem;

// One page of a layout: the month, week or day that starts on its date, the
// page elements standing on it, and their stacking order, bottom first. The
// order is stored as the elements' guids; it is read back when the document
// opens, and a stored order that does not match the page's elements is
// repaired, logged and stored again, so the next opening is clean.
class LayoutIntervalPage : public OVManagedObject
{
public:
    struct Attributes : AttributeTable
    {
        Attribute<LayoutIntervalPage, QString> dateString{this, "dateString"};
        Attribute<LayoutIntervalPage, QByteArray> arrangedDisplayItemsData{this, "arrangedDisplayItemsData"};
        // The day as documents from before the string form kept it: read
        // once to convert (fixDateBoundaries504).
        Attribute<LayoutIntervalPage, CalendarDate> date{this, "date"};
    };
    static const Attributes &keys();

    // The beginning of the page's first day; null without one.
    CalendarDate date() const;
    // Keeps only the day of `date`.
    void setDate(const CalendarDate &date);
    // "%Y%m%d" of the day.
    QString dateString() const { return value(keys().dateString); }
    void setDateString(const QString &string);
    CalendarLayout *calendarLayout() const;

    QList<DisplayItem *> displayItems() const;
    bool containsDisplayItem(const DisplayItem *item) const;
    // A new element goes on top; one the page holds already stays where it is.
    void addDisplayItemsObject(DisplayItem *item);
    void removeDisplayItemsObject(DisplayItem *item);

    // The page's elements, bottom first.
    const QList<DisplayItem *> &arrangedDisplayItems() const;
    // Stores the order, and its guids for the document.
    void setArrangedDisplayItems(const QList<DisplayItem *> &items);
    // Reads the stored order back against the page's elements, repairing a
    // mismatch (see StackingOrder) with a line in the log.
    void buildArrangedDisplayItems();

    // The Arrange menu's moves; each stores the order only when it changed.
    void moveDisplayItemsToFront(const QList<DisplayItem *> &items);
    void moveDisplayItemsForward(const QList<DisplayItem *> &items);
    void moveDisplayItemsToBack(const QList<DisplayItem *> &items);
    void moveDisplayItemsBackward(const QList<DisplayItem *> &items);

    void awakeFromFetch() override;
    // Gives a page of an old document, which kept its day as a date, its day
    // string: a time after noon stands for the next day. Answers whether the
    // string was missing; safe to run more than once.
    bool fixDateBoundaries504();

    void didChangeValueForKey(const QString &key) override;
    void didChangeValueForKey(const QString &key, KeyChangeKind kind, const QList<ManagedObject *> &objects) override;

private:
    using Move = bool (*)(QList<DisplayItem *> &, const QList<DisplayItem *> &);
    void move(Move move, const QList<DisplayItem *> &items);
    QStringList storedGuids(bool *readable) const;
    void remeberArrangedDisplayItems(const QList<DisplayItem *> &items);
    void arrangementChangedElsewhere();
    void updateRuntimeDateFromStringProperty() const;
    void announceDate();

    // A cache of the stored order, made again on demand after the order or
    // the elements changed otherwise than through this class (undo).
    mutable QList<DisplayItem *> m_arranged;
    mutable bool m_arrangedIsCurrent = false;
    bool m_isBuildingArrangedDisplayItems = false;
    bool m_changingArrangement = false;
    bool m_inFixDateBoundaries504 = false;
    mutable CalendarDate m_runtimeDate;
};
