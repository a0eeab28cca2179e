/*
 * Numbers keys from zero in creation order, atomically across threads.
 */
#include "platform/store/AttributeKey.h"

#include <atomic>

namespace {

constinit std::atomic<int> nextNumber = 0;

} // namespace

AttributeKey::AttributeKey(QString name) : m_name(std::move(name)), m_number(nextNumber++) {}
