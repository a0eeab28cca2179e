#pragma once

#include <QWidget>

class BoundColorWell;
class BoundPopUpButton;
class BoundTextField;
class PanelActiveDocumentController;
class PictureWell;

// The calendar pane's Background tab: the current layout's fill (none, a
// colour or a gradient of two at an angle) and the picture behind its pages,
// with the picture's placement.
class CalendarBackgroundTab : public QWidget
{
    Q_OBJECT
public:
    explicit CalendarBackgroundTab(PanelActiveDocumentController &activeDocument, QWidget *parent = nullptr);
    ~CalendarBackgroundTab() override;

    BoundPopUpButton *fillPopUp() const { return m_fill; }
    BoundColorWell *colorWell() const { return m_color; }
    BoundColorWell *endColorWell() const { return m_endColor; }
    BoundTextField *angleField() const { return m_angle; }
    PictureWell *pictureWell() const { return m_picture; }
    BoundPopUpButton *pictureModePopUp() const { return m_pictureMode; }

private:
    BoundPopUpButton *m_fill;
    BoundColorWell *m_color;
    BoundColorWell *m_endColor;
    BoundTextField *m_angle;
    PictureWell *m_picture;
    BoundPopUpButton *m_pictureMode;
};
