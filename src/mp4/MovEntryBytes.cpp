/*
 * Reads the size and type that head a sample entry and its child atoms, and refuses a size that
 * does not fit the bytes given. MovChildWalk::next cuts one child off the remaining bytes per
 * call.
 */
#include "mp4/MovEntryBytes.h"

std::optional<MovChildAtom> MovChildWalk::next()
{
    // Damage is final: once it is set, later calls return nothing.
    if (m_damaged || m_rest.size() <= 8)
        return std::nullopt;
    const uint32_t size = movbytes::be32(m_rest.data());
    // The minimum of 8 keeps the body length below from wrapping and makes each step move forward,
    // so the walk ends. A size of 20 gives a 12-byte body.
    if (size < 8 || size > m_rest.size()) {
        m_damaged = true;
        return std::nullopt;
    }
    MovChildAtom atom{movbytes::be32(m_rest.data() + 4), m_rest.subspan(8, size - 8)};
    m_rest = m_rest.subspan(size);
    return atom;
}

std::optional<std::span<const uint8_t>> movEntryBytes(std::span<const uint8_t> bytes, uint32_t* type,
                                                      std::string* problem)
{
    if (bytes.size() < 8) {
        movEntryDamaged(problem, "the sample entry is shorter than its header");
        return std::nullopt;
    }
    const uint32_t size = movbytes::be32(bytes.data());
    if (size < 8 || size > bytes.size()) {
        movEntryDamaged(problem, "the sample entry's size " + std::to_string(size) + " does not fit its " +
                                     std::to_string(bytes.size()) + " bytes");
        return std::nullopt;
    }
    *type = movbytes::be32(bytes.data() + 4);
    return bytes.first(size);
}

MovEntryVerdict movEntryDamaged(std::string* problem, const std::string& why)
{
    if (problem)
        *problem = why;
    return MovEntryVerdict::Damaged;
}
