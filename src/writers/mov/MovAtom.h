#pragma once
// The atom tree of a QuickTime movie being written. An atom is its fields (typed properties)
// and its children, both in file order; writing emits the 32-bit size, the fields, then the
// children, depth first. Sizes are accounted as fields and children are added and never
// recomputed, so a child is added only once it is complete.
//
// Atoms that rewrite a field after the movie was written (durations, counts, table entries)
// derive from PlacedAtom, which remembers where the atom went in the file.

#include "writers/mov/Property.h"

#include <cstdint>
#include <memory>
#include <vector>

class Writer;

class MovAtom {
public:
    MovAtom() = default;
    // An atom whose first field is its four-character type.
    explicit MovAtom(uint32_t type) { addProperty(typeField(type)); }
    virtual ~MovAtom() = default;
    MovAtom(const MovAtom&) = delete;
    MovAtom& operator=(const MovAtom&) = delete;

    uint32_t getSize() const { return uint32_t(m_size); }
    bool addProperty(const Property& property);
    bool addChild(const std::shared_ptr<MovAtom>& child);
    // Every field and child is offered to the writer even after a failure; true only when all
    // writes succeeded. An atom whose size passed 4 GiB (reserves too large for one movie
    // atom) writes nothing and fails: its 32-bit size field could not describe it.
    virtual bool write(Writer& writer);
    bool oversized() const { return m_size > UINT32_MAX; }

    const std::vector<std::shared_ptr<MovAtom>>& children() const { return m_children; }

protected:
    // Room a derived class accounts for itself (reserves, the body of a free atom).
    void addReservedBytes(uint32_t bytes) { m_size += bytes; }
    // Changes a field in memory before the atom is written; the kind, and so the size, stays.
    void replaceProperty(size_t index, const Property& property);

private:
    std::vector<Property> m_properties;
    std::vector<std::shared_ptr<MovAtom>> m_children;
    uint64_t m_size = 4;
};

// The version byte 0 and three flag bytes, the head of most atoms' fields.
void addVersionAndFlags(MovAtom& atom, uint32_t flags = 0);

// The identity matrix of the movie and track headers: rows of 16.16, 16.16 and 2.30 values.
void addIdentityMatrix(MovAtom& atom);

class PlacedAtom : public MovAtom {
public:
    using MovAtom::MovAtom;
    // Records the writer's position as the atom's start, then writes it.
    bool write(Writer& writer) override;
    int64_t position() const { return m_position; }
    // Whether the atom has been written, so that it has a place to rewrite.
    bool placed() const { return m_placed; }

protected:
    // Seeks to the atom's start + offset and writes the field there; false, writing nothing,
    // before the atom was written (its place in the file is not known yet).
    bool rewrite(Writer& writer, uint32_t offset, const Property& field) const;

private:
    int64_t m_position = 0;
    bool m_placed = false;
};
