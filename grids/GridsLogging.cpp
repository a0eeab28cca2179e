#include "grids/GridsLogging.h"

Q_LOGGING_CATEGORY(gridsLog, "orvane.grids")
