#pragma once

#include <QWidget>

class BoundCheckBox;
class BoundColorWell;
class BoundTextField;
class EventTitleLookControls;
class PanelActiveDocumentController;
class PictureWell;

// The event pane's Display tab: the font, alignment and shadow of the
// selected events' titles, each control one named undo step over all of them.
class EventDisplayTab : public QWidget
{
    Q_OBJECT
public:
    explicit EventDisplayTab(PanelActiveDocumentController &activeDocument, QWidget *parent = nullptr);
    ~EventDisplayTab() override;

    BoundCheckBox *shadowBox() const { return m_shadow; }
    BoundColorWell *shadowColorWell() const { return m_shadowColor; }
    BoundTextField *shadowBlurField() const { return m_blur; }
    EventTitleLookControls *titleLook() const { return m_titleLook; }

private:
    EventTitleLookControls *m_titleLook;
    BoundCheckBox *m_shadow;
    BoundColorWell *m_shadowColor;
    BoundTextField *m_blur;
    BoundTextField *m_xOffset;
    BoundTextField *m_yOffset;
};

// The event pane's Picture tab: the selected events' picture (a well, with a
// button for the open panel) and its size and place in their titles.
class EventImageTab : public QWidget
{
    Q_OBJECT
public:
    explicit EventImageTab(PanelActiveDocumentController &activeDocument, QWidget *parent = nullptr);
    ~EventImageTab() override;

    PictureWell *pictureWell() const { return m_well; }

private:
    PictureWell *m_well;
};
