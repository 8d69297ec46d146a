#include "writers/KmlTrackWriter.h"

#include <cstdio>

namespace {

constexpr const char* kProlog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n";

void writeTabs(std::FILE* file, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        std::fputc('\t', file);
}

// A closed inline element: name, text, end tag on one line.
void writeInline(std::FILE* file, const char* name, const std::string& text, int32_t& depth)
{
    KmlElement::openInline(file, name, text, depth)->close();
}

} // namespace

KmlElement::KmlElement(std::FILE* file, const char* name, bool block, int32_t& depth)
    : m_file(file)
    , m_name(name)
    , m_block(block)
    , m_depth(depth)
{
}

void KmlElement::writeIndent() const
{
    writeTabs(m_file, m_depth);
}

std::unique_ptr<KmlElement> KmlElement::openBlock(std::FILE* file, const char* name, int32_t& depth)
{
    std::unique_ptr<KmlElement> element(new KmlElement(file, name, true, depth));
    ++depth;
    element->writeIndent();
    std::fprintf(file, "<%s>\n", name);
    return element;
}

std::unique_ptr<KmlElement> KmlElement::openInline(std::FILE* file, const char* name, const std::string& text,
                                                   int32_t& depth)
{
    std::unique_ptr<KmlElement> element(new KmlElement(file, name, false, depth));
    ++depth;
    element->writeIndent();
    std::fprintf(file, "<%s>%s", name, text.c_str());
    return element;
}

void KmlElement::close()
{
    if (m_block)
        writeIndent();
    std::fprintf(m_file, "</%s>\n", m_name);
    --m_depth;
}

KmlFile::KmlFile(const std::string& path, int32_t interval)
    : m_interval(interval)
    , m_frameCounter(interval)
{
    m_file = std::fopen(path.c_str(), "wb+");
    if (!m_file)
        return;
    std::fputs(kProlog, m_file);
    m_document = KmlElement::openBlock(m_file, "Document", m_depth);
    m_isOpen = true;
}

KmlFile::~KmlFile()
{
    if (!m_isOpen)
        return;
    m_document->close();
    std::fputs("</kml>\n", m_file);
    std::fclose(m_file);
}

void KmlFile::addPoint(const KmlPoint& point)
{
    if (!m_isOpen)
        return;
    char text[256]; // three floats of up to 47 characters each
    auto placemark = KmlElement::openBlock(m_file, "Placemark", m_depth);
    writeInline(m_file, "name", "Point", m_depth);
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", point.year, point.month, point.day,
                  point.hour, point.minute, point.second);
    writeInline(m_file, "Timestamp", text, m_depth);
    auto position = KmlElement::openBlock(m_file, "Point", m_depth);
    writeInline(m_file, "extrude", "1", m_depth);
    writeInline(m_file, "altitudeMode", "absolute", m_depth);
    std::snprintf(text, sizeof text, "%.3f,%.3f,%.3f", double(point.longitude), double(point.latitude),
                  double(point.altitude));
    writeInline(m_file, "coordinates", text, m_depth);
    position->close();
    placemark->close();
    m_frameCounter = 0;
}
