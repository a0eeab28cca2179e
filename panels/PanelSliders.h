#pragma once

#include "platform/bindings/BindingOptions.h"

#include <QString>

#include <functional>
#include <memory>

class BoundSlider;
class BoundValue;
class PanelActiveDocumentController;
class QWidget;

// How a pane binds a key of what it edits (the selected elements, the
// chosen days).
using BindPaneKey = std::function<std::unique_ptr<BoundValue>(const QString &key, const BindingOptions &options)>;

// 0 to 100 per cent of the bound "alpha"; the tooltip reads the percentage.
BoundSlider *makeOpacitySlider(const BindPaneKey &bind, PanelActiveDocumentController &activeDocument,
                               QWidget *parent = nullptr);
// The bound "rotation" from -90 to 270 degrees; the tooltip reads the turn
// as the rotation field shows it; a double click sets 0.
BoundSlider *makeAngleSlider(const BindPaneKey &bind, PanelActiveDocumentController &activeDocument,
                             QWidget *parent = nullptr);
