/*
 * Defines the Qt logging category that editing code passes to qCDebug.
 */
#include "editing/EditingLogging.h"

Q_LOGGING_CATEGORY(editingLog, "orvane.editing")
