#pragma once

#include <QFont>
#include <QSize>
#include <QSizeF>
#include <QString>

// Room for a title set in from both sides, at least both caps wide and as
// tall as the tallest piece or the text, whichever is more.
QSize endCapSizeHint(const QSizeF &capsSize, const QFont &font, const QString &title);
