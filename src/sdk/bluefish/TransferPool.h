#pragma once
// The few threads that run the card's asynchronous transfers, shared by every card object.

#include <functional>

namespace bluefish {

// Runs `job` on one of the transfer threads, in the order given per thread.
void runTransfer(std::function<void()> job);

} // namespace bluefish
