#pragma once
// Result codes of the engines: 0 is success, every failure is negative (bit 31 set).
// Other folders define their own codes in the same 0xE0008xxx space; no number here
// is ever given another meaning.

#include <cstdint>

using TessarayResult = int32_t;

constexpr TessarayResult tsyCode(uint32_t bits) { return static_cast<TessarayResult>(bits); }

constexpr TessarayResult TSY_OK = 0;
constexpr TessarayResult TSY_E_FAIL = tsyCode(0xE0008000);
constexpr TessarayResult TSY_E_EVENT_NO_HANDLE = tsyCode(0xE0008001);
constexpr TessarayResult TSY_E_EVENT_TIMEOUT = tsyCode(0xE0008002);
constexpr TessarayResult TSY_E_EVENT_WAIT_FAILED = tsyCode(0xE0008003);
constexpr TessarayResult TSY_E_MUTEX_NO_HANDLE = tsyCode(0xE0008004);
constexpr TessarayResult TSY_E_MUTEX_TIMEOUT = tsyCode(0xE0008005);
constexpr TessarayResult TSY_E_MUTEX_WAIT_FAILED = tsyCode(0xE0008006);
constexpr TessarayResult TSY_E_SEMAPHORE_NO_HANDLE = tsyCode(0xE0008007);
constexpr TessarayResult TSY_E_SEMAPHORE_TIMEOUT = tsyCode(0xE0008008);
constexpr TessarayResult TSY_E_SEMAPHORE_WAIT_FAILED = tsyCode(0xE0008009);
constexpr TessarayResult TSY_E_MSG_WAITER_RELEASED = tsyCode(0xE00080A0);
constexpr TessarayResult TSY_E_MSG_REPLACED = tsyCode(0xE00080A1);
constexpr TessarayResult TSY_E_MSG_NO_DONE_EVENT = tsyCode(0xE00080A2);
constexpr TessarayResult TSY_E_THREAD_NOT_STARTED = tsyCode(0xE00080A5);
constexpr TessarayResult TSY_E_THREAD_NONE = tsyCode(0xE00080A6);
constexpr TessarayResult TSY_E_THREAD_RUNNING = tsyCode(0xE00080A7);
constexpr TessarayResult TSY_E_THREAD_CREATE_FAILED = tsyCode(0xE00080A8);

constexpr bool tsyFailed(TessarayResult r) { return r < 0; }
constexpr bool tsySucceeded(TessarayResult r) { return r >= 0; }

// The name of a base-layer code ("TSY_E_FAIL"), or nullptr for a code the base layer does not own.
const char* tsyResultName(TessarayResult code);
