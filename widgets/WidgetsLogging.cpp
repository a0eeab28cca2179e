/*
 * Defines the widgets' log category, which Qt's filter rules address by name.
 */
#include "widgets/WidgetsLogging.h"

Q_LOGGING_CATEGORY(widgetsLog, "orvane.widgets")
