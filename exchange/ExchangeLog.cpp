#include "exchange/ExchangeLog.h"

Q_LOGGING_CATEGORY(exchangeLog, "orvane.exchange")
