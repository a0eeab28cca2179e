#pragma once

#include <QWidget>

class BoundCheckBox;
class BoundColorWell;
class BoundPopUpButton;
class BoundTextField;
class DayFillPreview;
class GridPartTarget;
class PanelActiveDocumentController;
class PictureWell;

// The day pane's Background tab: the fill of the grid part the panel edits
// (a colour or a gradient, with its preview while there is one to show) and
// its picture, each control bound to every style of the part.
class DayBackgroundTab : public QWidget
{
    Q_OBJECT
public:
    DayBackgroundTab(PanelActiveDocumentController &activeDocument, GridPartTarget &target, QWidget *parent = nullptr);
    ~DayBackgroundTab() override;

    BoundPopUpButton *fillModePopUp() const { return m_fillMode; }
    BoundColorWell *fillColorWell() const { return m_fillColor; }
    BoundColorWell *fillEndColorWell() const { return m_fillEndColor; }
    BoundTextField *fillAngleField() const { return m_fillAngle; }
    DayFillPreview *fillPreview() const { return m_preview; }
    PictureWell *pictureWell() const { return m_well; }
    BoundCheckBox *pictureInShapeBox() const { return m_inShape; }

private:
    BoundPopUpButton *m_fillMode;
    BoundColorWell *m_fillColor;
    BoundColorWell *m_fillEndColor;
    BoundTextField *m_fillAngle;
    DayFillPreview *m_preview;
    PictureWell *m_well;
    BoundCheckBox *m_inShape;
};
