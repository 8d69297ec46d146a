#pragma once
// The thread a toolkit coder codes its samples on. FFmpeg's coders take far more stack than the
// threads that hand the toolkit its samples may have: the MJPEG coder takes about 100 KiB for a
// standard-definition picture, and the capture engine's encoders run on pool threads of 64 KiB,
// where such a call runs past the end of the stack into whatever memory lies below it. So every
// coder owns a thread with the 4 MiB stack of a TessarayThread, and each job runs there while
// its caller waits.
//
// Jobs run one at a time: a caller that comes while another one's job runs waits for it first.

#include "base/TessarayThread.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class AmtCodingThread {
public:
    // Starts the thread; started() tells whether the system gave one.
    AmtCodingThread();
    // Ends the thread after the job it runs, if any.
    ~AmtCodingThread();
    AmtCodingThread(const AmtCodingThread&) = delete;
    AmtCodingThread& operator=(const AmtCodingThread&) = delete;

    bool started() const { return m_thread.hasThread(); }
    // Runs `job` on the thread and answers what it answered. Without a thread the job is not
    // run and the answer is `unrun`.
    int32_t run(const std::function<int32_t()>& job, int32_t unrun);

private:
    static uint32_t entry(void* self, TessarayThread* thread);
    void loop();

    std::mutex m_lock;
    std::condition_variable m_changed;
    const std::function<int32_t()>* m_job = nullptr; // handed over, not answered yet
    bool m_answered = false;
    int32_t m_answer = 0;
    bool m_quit = false;
    TessarayThread m_thread;
};
