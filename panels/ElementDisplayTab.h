#pragma once

#include <QWidget>

class BoundCheckBox;
class BoundColorWell;
class BoundPopUpButton;
class BoundSlider;
class BoundTextField;
class PanelActiveDocumentController;

// The element pane's Display tab: the fill (mode, colours, gradient angle),
// the frame (shape, colour, thickness, corner radius), the shadow (on, colour,
// blur, offsets) and the opacity of the selected elements. Every control
// writes to all of them as one undo step named by the element's setter.
class ElementDisplayTab : public QWidget
{
    Q_OBJECT
public:
    explicit ElementDisplayTab(PanelActiveDocumentController &activeDocument, QWidget *parent = nullptr);
    ~ElementDisplayTab() override;

    BoundPopUpButton *fillModePopUp() const { return m_fillMode; }
    BoundColorWell *fillColorWell() const { return m_fillColor; }
    BoundColorWell *fillEndColorWell() const { return m_fillEndColor; }
    BoundTextField *fillAngleField() const { return m_fillAngle; }
    BoundPopUpButton *frameModePopUp() const { return m_frameMode; }
    BoundColorWell *frameColorWell() const { return m_frameColor; }
    BoundTextField *frameThicknessField() const { return m_frameThickness; }
    BoundTextField *cornerRadiusField() const { return m_cornerRadius; }
    BoundCheckBox *shadowButton() const { return m_shadow; }
    BoundColorWell *shadowColorWell() const { return m_shadowColor; }
    BoundTextField *shadowBlurField() const { return m_shadowBlur; }
    BoundTextField *shadowXOffsetField() const { return m_shadowXOffset; }
    BoundTextField *shadowYOffsetField() const { return m_shadowYOffset; }
    BoundSlider *opacitySlider() const { return m_opacity; }

private:
    BoundPopUpButton *m_fillMode;
    BoundColorWell *m_fillColor;
    BoundColorWell *m_fillEndColor;
    BoundTextField *m_fillAngle;
    BoundPopUpButton *m_frameMode;
    BoundColorWell *m_frameColor;
    BoundTextField *m_frameThickness;
    BoundTextField *m_cornerRadius;
    BoundCheckBox *m_shadow;
    BoundColorWell *m_shadowColor;
    BoundTextField *m_shadowBlur;
    BoundTextField *m_shadowXOffset;
    BoundTextField *m_shadowYOffset;
    BoundSlider *m_opacity;
};
