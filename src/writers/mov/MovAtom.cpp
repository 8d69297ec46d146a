#include "writers/mov/MovAtom.h"

#include "utils/CachedFileWriter.h"

bool MovAtom::addProperty(const Property& property)
{
    m_size += property.encodedSize();
    m_properties.push_back(property);
    return true;
}

bool MovAtom::addChild(const std::shared_ptr<MovAtom>& child)
{
    m_size += child->oversized() ? uint64_t(UINT32_MAX) + 1 : child->getSize();
    m_children.push_back(child);
    return true;
}

void MovAtom::replaceProperty(size_t index, const Property& property)
{
    if (index < m_properties.size() && m_properties[index].kind() == property.kind() &&
        m_properties[index].encodedSize() == property.encodedSize())
        m_properties[index] = property;
}

bool MovAtom::write(Writer& writer)
{
    if (oversized())
        return false;
    bool ok = uint32Field(uint32_t(m_size)).write(writer);
    for (const Property& property : m_properties)
        ok = property.write(writer) && ok;
    for (const auto& child : m_children)
        ok = child->write(writer) && ok;
    return ok;
}

bool PlacedAtom::write(Writer& writer)
{
    m_position = writer.position();
    m_placed = true;
    return MovAtom::write(writer);
}

bool PlacedAtom::rewrite(Writer& writer, uint32_t offset, const Property& field) const
{
    if (!m_placed)
        return false;
    writer.seek(m_position + offset);
    return field.write(writer);
}

void addVersionAndFlags(MovAtom& atom, uint32_t flags)
{
    atom.addProperty(byteField(0));
    for (int shift : {16, 8, 0})
        atom.addProperty(byteField(uint8_t(flags >> shift)));
}

void addIdentityMatrix(MovAtom& atom)
{
    for (int row = 0; row < 3; ++row) {
        atom.addProperty(Property::fixed16(row == 0 ? 1.0 : 0.0));
        atom.addProperty(Property::fixed16(row == 1 ? 1.0 : 0.0));
        atom.addProperty(Property::fixed30(row == 2 ? 1.0 : 0.0));
    }
}
