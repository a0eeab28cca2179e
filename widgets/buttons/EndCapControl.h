#pragma once

#include <QImage>
#include <QString>

// What the end-cap push button and pop-up button share: their cell, the
// base name of their pictures, the shading flag and their image. `Control`
// is the widget deriving from it, redrawn on each change.
template<class Control, class Cell>
class EndCapControl
{
public:
    Cell &cell() { return m_cell; }
    const Cell &cell() const { return m_cell; }

    QString capImageName() const { return m_cell.capImageName(); }
    void setCapImageName(const QString &name)
    {
        m_cell.setCapImageName(name);
        control().updateGeometry();
        control().update();
    }
    bool autoShadeImages() const { return m_cell.autoShadeImages(); }
    void setAutoShadeImages(bool shades) { m_cell.setAutoShadeImages(shades); }

    QImage image() const { return m_image; }
    void setImage(const QImage &image)
    {
        m_image = image;
        control().update();
    }

protected:
    ~EndCapControl() = default;

private:
    Control &control() { return static_cast<Control &>(*this); }

    Cell m_cell;
    QImage m_image;
};
