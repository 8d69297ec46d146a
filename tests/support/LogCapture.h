#pragma once
// Capture of the log lines a call writes, for tests that check what the system reports.

#include <gtest/gtest.h>

#include <string>

// The text a call logs (stderr carries every line at the default mask).
class LogCapture {
public:
    LogCapture() { ::testing::internal::CaptureStderr(); }
    ~LogCapture()
    {
        if (!m_taken)
            ::testing::internal::GetCapturedStderr();
    }
    std::string text()
    {
        m_taken = true;
        return ::testing::internal::GetCapturedStderr();
    }

private:
    bool m_taken = false;
};
