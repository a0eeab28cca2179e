#include "platform/PlatformLog.h"

Q_LOGGING_CATEGORY(platformLog, "orvane.platform")
