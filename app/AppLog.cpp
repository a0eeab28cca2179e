/*
 * Defines the Qt logging category appLog, whose messages carry the name "orvane.app".
 */
#include "app/AppLog.h"

Q_LOGGING_CATEGORY(appLog, "orvane.app")
