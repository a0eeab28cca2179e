#pragma once

#include "widgets/buttons/KWEndCapImages.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

// What an end-cap control shows at one moment: the state its pieces are
// drawn in, its icon and title as the state has them, and how the title is
// set.
struct EndCapFace
{
    EndCapState state = EndCapState::Normal;
    QImage icon;
    QString title;
    Qt::Alignment alignment = Qt::AlignHCenter;
    QFont font;
    QColor textColor;
};
