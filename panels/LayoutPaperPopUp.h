#pragma once

#include <QPushButton>

class CalendarLayout;
class PanelActiveDocumentController;
class QAction;
class QMenu;

// A pop-up of the calendar pane's layout tab that fits the current layout
// to its paper: its size to the whole sheet (item 0) or to what the printer
// prints on (item 1), or its margins to none (item 0) or the printer's
// (item 1). The items are described and check-marked each time the menu
// opens, so they follow the paper and the layout as they are then; a choice
// is one named undo step.
class LayoutPaperPopUp : public QPushButton
{
    Q_OBJECT
public:
    enum Kind {
        PaperSize,
        PaperMargins,
    };

    LayoutPaperPopUp(Kind kind, PanelActiveDocumentController &activeDocument, QWidget *parent = nullptr);
    ~LayoutPaperPopUp() override;

    QMenu *popUpMenu() const { return m_menu; }
    // The item with the tag (0 or 1).
    QAction *item(int tag) const;
    // What choosing the item does.
    void choose(int tag);

private:
    CalendarLayout *currentLayout() const;
    void fillMenu();
    void fillSizeItems(const CalendarLayout *layout);
    void fillMarginItems(const CalendarLayout *layout);

    Kind m_kind;
    PanelActiveDocumentController &m_activeDocument;
    QMenu *m_menu;
};
