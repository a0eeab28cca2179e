/*
 * Defines the logging category that the panels' messages go to.
 */
#include "panels/PanelsLogging.h"

Q_LOGGING_CATEGORY(panelsLog, "orvane.panels")
