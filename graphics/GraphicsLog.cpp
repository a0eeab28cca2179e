#include "graphics/GraphicsLog.h"

Q_LOGGING_CATEGORY(graphicsLog, "orvane.graphics")
