#pragma once

#include <QWidget>

class BoundPopUpButton;
class PanelActiveDocumentController;
class PictureWell;
class QPushButton;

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
    QPushButton *chooseButton() const { return m_choose; }
    BoundPopUpButton *pictureModePopUp() const { return m_mode; }

private:
    PictureWell *m_well;
    QPushButton *m_choose;
    BoundPopUpButton *m_mode;
};
