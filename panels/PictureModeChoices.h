#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The placements a picture can take, as the picture mode pop-ups offer them:
// each a title and its mode.
QList<QPair<QString, int>> pictureModeChoices();
