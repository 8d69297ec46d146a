#pragma once
// The 15 status bytes of a 9-pin deck, DATA-0 to DATA-14 in the order of the status reply: what
// an emulated deck reports of itself and what the deck-control master keeps of an external
// deck. Bits without a name here are carried unchanged as the deck sets them. No locking: the
// owner locks.

#include <array>
#include <cstdint>
#include <string>

// The named bits: accessor name, byte index, mask.
#define TSY_AMP_STATUS_BITS(X)                                                                                      \
    X(HardError, 0, 0x04)                                                                                            \
    X(GeneralError, 0, 0x08)                                                                                         \
    X(RefVideoMissing, 0, 0x10)                                                                                      \
    X(MediaOutError, 0, 0x20)                                                                                        \
    X(Playing, 1, 0x01)                                                                                              \
    X(Recording, 1, 0x02)                                                                                            \
    X(Stopped, 1, 0x20)                                                                                              \
    X(StandbyOn, 1, 0x80)                                                                                            \
    X(CueComplete, 2, 0x01)                                                                                          \
    X(Still, 2, 0x02)                                                                                                \
    X(DirectionReverse, 2, 0x04)                                                                                     \
    X(VariableSpeed, 2, 0x08)                                                                                        \
    X(Jog, 2, 0x10)                                                                                                  \
    X(Shuttle, 2, 0x20)                                                                                              \
    X(ServoLock, 2, 0x80)                                                                                            \
    X(InPointSet, 3, 0x01)                                                                                           \
    X(OutPointSet, 3, 0x02)                                                                                          \
    X(Cueing, 4, 0x01)                                                                                               \
    X(AutoEdit, 4, 0x04)                                                                                             \
    X(EditPresetAudio1, 5, 0x01)                                                                                     \
    X(EditPresetAudio2, 5, 0x02)                                                                                     \
    X(EditPresetTimecode, 5, 0x04)                                                                                   \
    X(EditPresetVideo, 5, 0x10)                                                                                      \
    X(AssembleEdit, 5, 0x20)                                                                                         \
    X(InsertEdit, 5, 0x40)

class TessarayAmpStatusBytes {
public:
    static constexpr int kCount = 15;
    // The edit preset's digital audio channels, 1 to 8 in DATA-12 and 9 to 12 in DATA-14.
    static constexpr int kDigitalAudioChannels = 12;

    TessarayAmpStatusBytes() { reset(); }

    // All zero but standby on.
    void reset();
    // An index above 14 changes nothing and reads 0.
    void setBits(int index, uint8_t mask, bool on);
    uint8_t testBits(int index, uint8_t mask) const { return byte(index) & mask; }
    uint8_t byte(int index) const { return index >= 0 && index < kCount ? m_bytes[size_t(index)] : 0; }
    const std::array<uint8_t, kCount>& bytes() const { return m_bytes; }

#define TSY_AMP_STATUS_ACCESSORS(name, index, mask)                                                                 \
    bool is##name() const { return testBits(index, mask) != 0; }                                                    \
    void set##name(bool on) { setBits(index, mask, on); }
    TSY_AMP_STATUS_BITS(TSY_AMP_STATUS_ACCESSORS)
#undef TSY_AMP_STATUS_ACCESSORS

    // `channel` 1 to 12; any other reads false and changes nothing.
    bool isEditPresetDigitalAudio(int channel) const;
    void setEditPresetDigitalAudio(int channel, bool on);

    // Local mode, DATA-0 bits 0 and 1: on sets bit 0, and bit 1 too with `both`; off clears
    // both bits with `both` and changes nothing without it.
    void setLocal(bool on, bool both);
    // Bit 0 clear, or bit 1 set.
    bool acceptsRemote() const;

    // The words of the set bits, joined by ", ", as the status log shows them: errors, standby
    // and transport, the points, then the edit preset as `editPresetWords` gives it.
    std::string statusWords() const;
    // ASSEMBLE, INSERT, VIDEO, TC, A1(CUE), A2(CUE), DA1 to DA8, DA09 to DA12.
    std::string editPresetWords() const;

private:
    std::array<uint8_t, kCount> m_bytes{};
};
