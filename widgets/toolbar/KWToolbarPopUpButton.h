#pragma once

#include "widgets/toolbar/KWToolbarPopUpButtonCell.h"

#include <QPushButton>

// A toolbar pull-down that shows only its picture and a triangle and opens
// its menu below itself on a click; it grows with its toolbar item.
class KWToolbarPopUpButton : public QPushButton
{
    Q_OBJECT

public:
    explicit KWToolbarPopUpButton(QWidget *parent = nullptr);

    KWToolbarPopUpButtonCell &cell() { return m_cell; }

    QImage popUpImage() const { return m_cell.popUpImage(); }
    void setPopUpImage(const QImage &image);
    QImage alternatePopUpImage() const { return m_cell.alternatePopUpImage(); }
    void setAlternatePopUpImage(const QImage &image);
    bool drawPopUpArrow() const { return m_cell.drawPopUpArrow(); }
    void setDrawPopUpArrow(bool draws);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KWToolbarPopUpButtonCell m_cell;
};
