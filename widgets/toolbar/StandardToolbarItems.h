#pragma once

#include <QList>
#include <QPair>
#include <QString>

class KWToolbarItem;
class QObject;

// The standard items a description names by pseudo-identifier: separator,
// spaces, colours, fonts, customising and printing.

// Pseudo-identifier and the toolbar's own identifier for it, in pairs.
const QList<QPair<QString, QString>> &builtInIdentifierReplacements();
bool isBuiltInPseudoIdentifier(const QString &identifier);

// A new standard item for the toolbar's own identifier, or null when the
// identifier names no standard item.
KWToolbarItem *makeStandardToolbarItem(const QString &identifier, QObject *parent);
