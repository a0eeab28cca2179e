#include "document/DocumentLogging.h"

Q_LOGGING_CATEGORY(documentLog, "orvane.document")
