/*
 * Looks up the printable name of a result code by walking a constant table. Nothing is allocated
 * or locked, and the returned pointer is a string literal that stays valid for the whole run.
 */
#include "base/TessarayResult.h"

namespace {

struct NamedCode {
    TessarayResult code;
    const char* name;
};

// A code without a row here yields nullptr even when the header defines it, so a new base code
// needs an entry in both places.
constexpr NamedCode kNames[] = {
    {TSY_OK, "TSY_OK"},
    {TSY_E_FAIL, "TSY_E_FAIL"},
    {TSY_E_EVENT_NO_HANDLE, "TSY_E_EVENT_NO_HANDLE"},
    {TSY_E_EVENT_TIMEOUT, "TSY_E_EVENT_TIMEOUT"},
    {TSY_E_EVENT_WAIT_FAILED, "TSY_E_EVENT_WAIT_FAILED"},
    {TSY_E_MUTEX_NO_HANDLE, "TSY_E_MUTEX_NO_HANDLE"},
    {TSY_E_MUTEX_TIMEOUT, "TSY_E_MUTEX_TIMEOUT"},
    {TSY_E_MUTEX_WAIT_FAILED, "TSY_E_MUTEX_WAIT_FAILED"},
    {TSY_E_SEMAPHORE_NO_HANDLE, "TSY_E_SEMAPHORE_NO_HANDLE"},
    {TSY_E_SEMAPHORE_TIMEOUT, "TSY_E_SEMAPHORE_TIMEOUT"},
    {TSY_E_SEMAPHORE_WAIT_FAILED, "TSY_E_SEMAPHORE_WAIT_FAILED"},
    {TSY_E_MSG_WAITER_RELEASED, "TSY_E_MSG_WAITER_RELEASED"},
    {TSY_E_MSG_REPLACED, "TSY_E_MSG_REPLACED"},
    {TSY_E_MSG_NO_DONE_EVENT, "TSY_E_MSG_NO_DONE_EVENT"},
    {TSY_E_THREAD_NOT_STARTED, "TSY_E_THREAD_NOT_STARTED"},
    {TSY_E_THREAD_NONE, "TSY_E_THREAD_NONE"},
    {TSY_E_THREAD_RUNNING, "TSY_E_THREAD_RUNNING"},
    {TSY_E_THREAD_CREATE_FAILED, "TSY_E_THREAD_CREATE_FAILED"},
};

} // namespace

const char* tsyResultName(TessarayResult code)
{
    for (const auto& entry : kNames) {
        if (entry.code == code)
            return entry.name;
    }
    return nullptr;
}
