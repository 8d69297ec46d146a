#pragma once
// The clocks of a benchmark that runs ours and the peer's reading in each iteration: the two take
// turns at going first, so that neither always starts on the page cache, the allocator and the
// processor's clock as the other one left them.

#include <chrono>

class TimesInTurn {
public:
    struct Outcome {
        bool ours, peer;
    };

    // Runs both once, ours first on every other call, each timed on its own clock; each callable
    // says whether its run read everything.
    template <class Ours, class Peer>
    Outcome run(const Ours& ours, const Peer& peer)
    {
        Outcome outcome{};
        const bool oursFirst = m_calls++ % 2 == 0;
        if (oursFirst)
            outcome.ours = timed(ours, m_ours);
        outcome.peer = timed(peer, m_peer);
        if (!oursFirst)
            outcome.ours = timed(ours, m_ours);
        return outcome;
    }

    double oursSeconds() const { return std::chrono::duration<double>(m_ours).count(); }
    double peerSeconds() const { return std::chrono::duration<double>(m_peer).count(); }

private:
    using Clock = std::chrono::steady_clock;

    template <class Read>
    static bool timed(const Read& read, Clock::duration& total)
    {
        const auto start = Clock::now();
        const bool done = read();
        total += Clock::now() - start;
        return done;
    }

    long long m_calls = 0;
    Clock::duration m_ours{}, m_peer{};
};
