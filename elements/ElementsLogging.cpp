#include "elements/ElementsLogging.h"

Q_LOGGING_CATEGORY(elementsLog, "orvane.elements")
