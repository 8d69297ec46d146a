#pragma once
// Whether this build runs under a sanitizer. g++ tells it by the macros __SANITIZE_THREAD__ and
// __SANITIZE_ADDRESS__, clang only through __has_feature: a test that needs to know asks here.

#if defined(__has_feature)
#define TSY_HAS_FEATURE(feature) __has_feature(feature)
#else
#define TSY_HAS_FEATURE(feature) 0
#endif

#if defined(__SANITIZE_THREAD__) || TSY_HAS_FEATURE(thread_sanitizer)
inline constexpr bool kThreadSanitizerBuild = true;
#else
inline constexpr bool kThreadSanitizerBuild = false;
#endif

#if defined(__SANITIZE_ADDRESS__) || TSY_HAS_FEATURE(address_sanitizer)
inline constexpr bool kAddressSanitizerBuild = true;
#else
inline constexpr bool kAddressSanitizerBuild = false;
#endif

#undef TSY_HAS_FEATURE
