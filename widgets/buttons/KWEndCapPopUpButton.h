#pragma once

#include "widgets/buttons/KWEndCapPopUpButtonCell.h"

#include <QComboBox>
#include <QImage>

// A pop-up button whose whole face is drawn from end-cap pictures found by a
// base name, showing the chosen item's title; choosing is the combo box's own.
class KWEndCapPopUpButton : public QComboBox
{
    Q_OBJECT

public:
    explicit KWEndCapPopUpButton(QWidget *parent = nullptr);

    KWEndCapPopUpButtonCell &cell() { return m_cell; }

    QString capImageName() const { return m_cell.capImageName(); }
    void setCapImageName(const QString &name);
    bool autoShadeImages() const { return m_cell.autoShadeImages(); }
    void setAutoShadeImages(bool shades) { m_cell.setAutoShadeImages(shades); }

    QImage image() const { return m_image; }
    void setImage(const QImage &image);

    // Drawn pressed while its list is open.
    bool isPoppedUp() const { return m_poppedUp; }
    void showPopup() override;
    void hidePopup() override;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KWEndCapPopUpButtonCell m_cell;
    QImage m_image;
    bool m_poppedUp = false;
};
