#pragma once

#include "widgets/buttons/EndCapControl.h"
#include "widgets/buttons/KWEndCapButtonCell.h"

#include <QImage>
#include <QPushButton>

// A push button whose whole face is drawn from end-cap pictures found by a
// base name (see KWEndCapImages); it has no pictures until its owner names
// them. Checkable, it is a switch whose on state may show an alternate image
// and title.
class KWEndCapButton : public QPushButton, public EndCapControl<KWEndCapButton, KWEndCapButtonCell>
{
    Q_OBJECT

public:
    explicit KWEndCapButton(QWidget *parent = nullptr);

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
    QImage m_alternateImage;
    QString m_alternateTitle;
    Qt::Alignment m_titleAlignment = Qt::AlignHCenter;
};
