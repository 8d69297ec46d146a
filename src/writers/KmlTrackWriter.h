#pragma once
// The GPS track of a recording as a KML 2.2 file beside its media: one placemark per point,
// written as it comes, so that a recording cut short still leaves complete lines. Closing the
// document (Document and kml end tags) happens when the file object is destroyed.
//
// All texts written are numbers and fixed words, so nothing needs escaping.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// One position, filled by the caller; the time is UTC.
struct KmlPoint {
    float longitude = 0;
    float latitude = 0;
    float altitude = 0;
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
};

// One open element of a KML file. A block element has its children on their own lines; an
// inline element holds a text on the line of its start tag. The depth counter is the file's,
// shared by all its elements: opening adds one, closing takes one away.
class KmlElement {
public:
    static std::unique_ptr<KmlElement> openBlock(std::FILE* file, const char* name, int32_t& depth);
    static std::unique_ptr<KmlElement> openInline(std::FILE* file, const char* name, const std::string& text,
                                                  int32_t& depth);
    void close();

private:
    KmlElement(std::FILE* file, const char* name, bool block, int32_t& depth);
    void writeIndent() const;

    std::FILE* m_file;
    const char* m_name;
    bool m_block;
    int32_t& m_depth;
};

class KmlFile {
public:
    // Opens (creates or replaces) the file and writes the document head. A file that cannot be
    // created leaves the object closed: addPoint then writes nothing.
    KmlFile(const std::string& path, int32_t interval);
    // Ends the Document and kml elements and closes the file.
    ~KmlFile();
    KmlFile(const KmlFile&) = delete;
    KmlFile& operator=(const KmlFile&) = delete;

    bool isOpen() const { return m_isOpen; }
    int32_t interval() const { return m_interval; }
    // The caller counts frames here: it adds one per frame and adds a point when the count has
    // reached the interval. The count starts at the interval, so a recording's first frame is
    // always a point.
    int32_t& frameCounter() { return m_frameCounter; }
    // Writes one placemark and restarts the frame count.
    void addPoint(const KmlPoint& point);

private:
    bool m_isOpen = false;
    std::FILE* m_file = nullptr;
    int32_t m_interval;
    int32_t m_frameCounter;
    std::unique_ptr<KmlElement> m_document;
    int32_t m_depth = 0;
};
