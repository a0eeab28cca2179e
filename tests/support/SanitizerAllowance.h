#pragma once

#include <cstddef>

// AddressSanitizer pads every allocation and keeps freed memory aside (up
// to 256 MB) before reuse, and runs the code a few times slower: a bound on
// the memory or the processor time of some work, judged in a sanitized
// build, allows for that.
namespace SanitizerAllowance {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool Active = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool Active = true;
#else
inline constexpr bool Active = false;
#endif
#else
inline constexpr bool Active = false;
#endif

// Memory the sanitizer holds beyond what the work holds.
inline constexpr std::size_t Bytes = Active ? std::size_t(256) << 20 : 0;
// How many times the work's processor time is multiplied.
inline constexpr int WorkFactor = Active ? 3 : 1;

} // namespace SanitizerAllowance
