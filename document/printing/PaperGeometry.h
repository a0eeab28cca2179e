#pragma once

#include "platform/print/PrintInfo.h"

#include <QMargins>
#include <QSizeF>

// The paper of a page set-up in whole points, as layouts are sized to it:
// the sheet with each side rounded up, the margins the printer leaves
// unprinted, each rounded up so nothing of the page falls on them, and
// what lies between them.
QSizeF paperPhysicalSize(const PrintInfo &info);
QMargins paperPrintMargins(const PrintInfo &info);
QSizeF paperImageableSize(const PrintInfo &info);
