#pragma once

#include "platform/bindings/BindingOptions.h"

#include <QString>

#include <memory>

class BoundValue;
class KeyPathLink;

// A key of the elements selected in the active document, reached from a
// panel's active-document controller.
std::unique_ptr<BoundValue> bindSelectedElements(const KeyPathLink &activeDocument, const QString &key,
                                                 const BindingOptions &options = {});
