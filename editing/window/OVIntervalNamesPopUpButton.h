#pragma once

#include "widgets/buttons/KWEndCapPopUpButton.h"

class CalendarLayout;

// The document window's pop-up that names the current page and jumps to
// another: the pages of the layout (a window of them around the current one
// for a long layout, with items that move it earlier or later), then going
// to today, to a date, and setting the calendar's duration. Each item
// carries a tag: a page's own number, or one of the negative tags below.
// Choosing an item announces its tag; the window carries the command out.
class OVIntervalNamesPopUpButton : public KWEndCapPopUpButton
{
    Q_OBJECT
public:
    enum Tag {
        GoToEarlierDateTag = -1,
        SpacerBeforePagesTag = -2,
        SpacerAfterPagesTag = -3,
        GoToLaterDateTag = -4,
        SeparatorTag = -10,
        GoToTodayTag = -11,
        GoToDateTag = -12,
        SetCalendarDurationTag = -13,
    };

    explicit OVIntervalNamesPopUpButton(QWidget *parent = nullptr);

    CalendarLayout *calendarLayout() const { return m_calendarLayout; }
    // Rebuilds the menu at once.
    void setCalendarLayout(CalendarLayout *layout);
    // Zero-based; negative for none.
    int currentPage() const { return m_currentPage; }
    // A page number rebuilds the menu at once; none only marks it stale, so
    // the menu is rebuilt before it opens.
    void setCurrentPage(int page);
    bool menuNeedsRebuilding() const { return m_menuNeedsRebuilding; }

    void rebuildMenu();
    // The tags of the items, in order.
    QList<int> itemTags() const;
    int tagAt(int index) const;
    void selectItemWithTag(int tag);

    void showPopup() override;

Q_SIGNALS:
    void itemChosen(int tag);

private:
    void addSpacer(int tag);

    CalendarLayout *m_calendarLayout = nullptr;
    int m_currentPage = -1;
    bool m_menuNeedsRebuilding = true;
    bool m_rebuildingMenu = false;
};
