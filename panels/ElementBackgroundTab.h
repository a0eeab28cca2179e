#pragma once

#include <QWidget>

class BoundPopUpButton;
class PanelActiveDocumentController;
class PictureWell;

// The element pane's Background tab: the picture behind the selected
// elements (a picture well, with a button for the open panel) and how it is
// placed.
class ElementBackgroundTab : public QWidget
{
    Q_OBJECT
public:
    explicit ElementBackgroundTab(PanelActiveDocumentController &activeDocument, QWidget *parent = nullptr);
    ~ElementBackgroundTab() override;

    PictureWell *pictureWell() const { return m_well; }
    // The buttons that open the picture browser and the open panel.
    QWidget *sourceButtons() const { return m_sources; }
    BoundPopUpButton *pictureModePopUp() const { return m_mode; }

private:
    PictureWell *m_well;
    QWidget *m_sources;
    BoundPopUpButton *m_mode;
};
