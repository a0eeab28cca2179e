#pragma once

#include "widgets/buttons/KWEndCapButtonCell.h"

#include <QImage>
#include <QPushButton>

// A push button whose whole face is drawn from end-cap pictures found by a
// base name (see KWEndCapImages); it has no pictures until its owner names
// them. Checkable, it is a switch whose on state may show an alternate image
// and title.
class KWEndCapButton : public QPushButton
{
    Q_OBJECT

public:
    explicit KWEndCapButton(QWidget *parent = nullptr);

    KWEndCapButtonCell &cell() { return m_cell; }

    QString capImageName() const { return m_cell.capImageName(); }
    void setCapImageName(const QString &name);
    bool autoShadeImages() const { return m_cell.autoShadeImages(); }
    void setAutoShadeImages(bool shades) { m_cell.setAutoShadeImages(shades); }

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    QImage alternateImage() const { return m_alternateImage; }
    void setAlternateImage(const QImage &image);
    QString alternateTitle() const { return m_alternateTitle; }
    void setAlternateTitle(const QString &title);
    Qt::Alignment titleAlignment() const { return m_titleAlignment; }
    void setTitleAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KWEndCapButtonCell m_cell;
    QImage m_image;
    QImage m_alternateImage;
    QString m_alternateTitle;
    Qt::Alignment m_titleAlignment = Qt::AlignHCenter;
};
