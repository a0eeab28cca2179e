#pragma once

#include "platform/bindings/BindingOptions.h"

#include <QString>

#include <memory>

class BoundValue;
class KeyPathLink;

// Keys of the active document's calendar and of its current layout, reached
// from a panel's active-document controller. Without a document they read
// no selection.
std::unique_ptr<BoundValue> bindCalendarKey(const KeyPathLink &activeDocument, const QString &key,
                                            const BindingOptions &options = {});
std::unique_ptr<BoundValue> bindCurrentLayoutKey(const KeyPathLink &activeDocument, const QString &key,
                                                 const BindingOptions &options = {});
