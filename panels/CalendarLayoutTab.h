#pragma once

#include <QWidget>

class BoundPopUpButton;
class BoundTextField;
class LayoutPaperPopUp;
class PanelActiveDocumentController;

// The calendar pane's Layout tab: the current layout's interval (a page a
// month, a week or a day), its page size and margins in the display unit,
// and the pop-ups that fit them to the paper.
class CalendarLayoutTab : public QWidget
{
    Q_OBJECT
public:
    explicit CalendarLayoutTab(PanelActiveDocumentController &activeDocument, QWidget *parent = nullptr);
    ~CalendarLayoutTab() override;

    BoundTextField *field(const QString &key) const;
    LayoutPaperPopUp *sizePopUp() const { return m_sizePopUp; }
    LayoutPaperPopUp *marginsPopUp() const { return m_marginsPopUp; }
    BoundPopUpButton *intervalPopUp() const { return m_interval; }

private:
    BoundPopUpButton *m_interval;
    LayoutPaperPopUp *m_sizePopUp;
    LayoutPaperPopUp *m_marginsPopUp;
};
