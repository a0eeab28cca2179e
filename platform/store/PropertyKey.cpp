/*
 * Numbers keys from 0 upwards in the order they are constructed.
 */
#include "platform/store/PropertyKey.h"

#include <atomic>

namespace {

// Initialised at compile time, so static keys in any file can draw from it during start-up.
constinit std::atomic<int> nextPropertyKeyNumber = 0;

} // namespace

PropertyKey::PropertyKey(QString name) : m_name(std::move(name)), m_number(nextPropertyKeyNumber++) {}
