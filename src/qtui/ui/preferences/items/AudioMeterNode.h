#pragma once
// The scene-graph node of one audio level meter: a vertical bar of `count` segments, two
// triangles each, in one geometry with a per-vertex colour material. The segments are laid out
// once; a repaint only rewrites the red and green bytes of the vertices from the three levels.

#include <QSGGeometry>
#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

class AudioMeterNode : public QSGGeometryNode {
public:
    // The bar is `width` wide; segment 0 is the top one, each `segmentHeight` high and
    // `spacing` apart.
    AudioMeterNode(double spacing, double width, double segmentHeight, unsigned count);

    // Whether the node is the one a meter of this shape draws with.
    bool fits(unsigned count, double spacing, double width, double height) const;
    // Linear amplitudes, 1.0 = full scale; colours the segments from them.
    void setLevels(float peak, float rms, float heldPeak);

    double totalHeight() const { return (m_spacing + m_segmentHeight) * m_count - m_spacing; }

private:
    void recolour();

    QSGGeometry m_geometry;
    QSGVertexColorMaterial m_material;
    double m_spacing;
    double m_width;
    double m_segmentHeight;
    float m_peak = 0.0f;
    float m_rms = 0.0f;
    float m_heldPeak = 0.0f;
    unsigned m_count;
};
