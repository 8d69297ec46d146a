#pragma once
// The test's own reading of a SOAP request with an MTOM attachment: the HTTP request line and
// headers, the multipart/related body split into its parts, and the root part's envelope as
// XML. Header names are kept in lower case.

#include <pugixml.hpp>

#include <cctype>
#include <map>
#include <string>
#include <vector>

struct MimeHeaders {
    std::map<std::string, std::string> fields;
    std::string get(const std::string& lowerName) const
    {
        const auto found = fields.find(lowerName);
        return found == fields.end() ? std::string() : found->second;
    }
};

struct MimePart {
    MimeHeaders headers;
    std::string body;
};

struct MtomRequest {
    std::string requestLine;
    MimeHeaders headers;
    std::vector<MimePart> parts;
};

// The header lines of `text` (up to an empty line or its end).
inline MimeHeaders parseHeaders(const std::string& text)
{
    MimeHeaders headers;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string name = line.substr(0, colon);
        for (char& c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        const size_t value = line.find_first_not_of(' ', colon + 1);
        headers.fields[name] = value == std::string::npos ? std::string() : line.substr(value);
    }
    return headers;
}

// The value of `name="value"` or `name=value` in a header value; empty when absent.
inline std::string headerParameter(const std::string& value, const std::string& name)
{
    const size_t at = value.find(name + "=");
    if (at == std::string::npos)
        return {};
    const size_t start = at + name.size() + 1;
    if (start < value.size() && value[start] == '"')
        return value.substr(start + 1, value.find('"', start + 1) - start - 1);
    return value.substr(start, value.find(';', start) - start);
}

inline MtomRequest parseMtomRequest(const std::string& raw)
{
    MtomRequest request;
    const size_t headEnd = raw.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return request;
    const size_t firstLineEnd = raw.find("\r\n");
    request.requestLine = raw.substr(0, firstLineEnd);
    request.headers = parseHeaders(raw.substr(firstLineEnd + 2, headEnd - firstLineEnd - 2));
    const std::string boundary = headerParameter(request.headers.get("content-type"), "boundary");
    if (boundary.empty())
        return request;
    const std::string body = raw.substr(headEnd + 4);
    const std::string delimiter = "--" + boundary;
    size_t at = body.find(delimiter);
    while (at != std::string::npos && body.compare(at + delimiter.size(), 2, "--") != 0) {
        const size_t partStart = at + delimiter.size() + 2; // past the line break
        const size_t next = body.find("\r\n" + delimiter, partStart);
        if (next == std::string::npos)
            break;
        const std::string part = body.substr(partStart, next - partStart);
        const size_t partHeadEnd = part.find("\r\n\r\n");
        if (partHeadEnd == std::string::npos)
            break;
        request.parts.push_back({parseHeaders(part.substr(0, partHeadEnd)), part.substr(partHeadEnd + 4)});
        at = next + 2;
    }
    return request;
}

// The element at `path` ("Envelope/Header/UserCredentials") by local names, whatever prefixes
// the writer chose.
inline pugi::xml_node elementAt(const pugi::xml_node& root, const std::string& path)
{
    std::string query;
    for (size_t at = 0; at <= path.size();) {
        size_t end = path.find('/', at);
        if (end == std::string::npos)
            end = path.size();
        query += "/*[local-name()='" + path.substr(at, end - at) + "']";
        at = end + 1;
    }
    return root.select_node(query.c_str()).node();
}

// The namespace URI of an element's prefix, from the nearest declaration.
inline std::string namespaceOf(pugi::xml_node node)
{
    const std::string name = node.name();
    const size_t colon = name.find(':');
    const std::string attribute = colon == std::string::npos ? "xmlns" : "xmlns:" + name.substr(0, colon);
    for (; node; node = node.parent()) {
        if (const pugi::xml_attribute declared = node.attribute(attribute.c_str()))
            return declared.value();
    }
    return {};
}
