#pragma once
// The two polymorphic records that carry settings into a node's open() and commands into its
// command(). Each filter derives its own record and recognises it by a run-time type check;
// the caller owns the record, which lives only for the call.

#include <cstdint>

struct TessarayFilterSettings {
    virtual ~TessarayFilterSettings() = default;
};

namespace FilterCmdCode {
constexpr int32_t Disable = 0; // handled by every node: disable()
constexpr int32_t Enable = 1;  // handled by every node: enable()
constexpr int32_t Update = 2;  // a filter's own record, checked by its type
} // namespace FilterCmdCode

struct TessarayFilterCmd {
    explicit TessarayFilterCmd(int32_t cmdCode = FilterCmdCode::Update)
        : code(cmdCode)
    {
    }
    virtual ~TessarayFilterCmd() = default;

    int32_t code;
};
