#include "settings/XmlDocument.h"

#include "settings/AtomicSave.h"

#include <QFile>

#include <sstream>

namespace {

// Stands for an "&" inside a tag name while pugixml parses; a private-use character, so no
// real file holds it, and pugixml takes bytes above 0x7f as name characters.
constexpr std::string_view kAmpersandStandIn = "\xEE\x80\xA6";

bool isNameByte(unsigned char c)
{
    return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':';
}

// Copies `text`, replacing every "&" that sits between name characters of a start or end
// tag. Comments, CDATA sections and processing instructions are copied untouched.
std::string standInTagAmpersands(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    auto copyThrough = [&](std::string_view terminator) {
        const size_t end = text.find(terminator, i);
        const size_t stop = end == std::string_view::npos ? text.size() : end + terminator.size();
        out.append(text.substr(i, stop - i));
        i = stop;
    };
    while (i < text.size()) {
        if (text.substr(i, 4) == "<!--") {
            copyThrough("-->");
        } else if (text.substr(i, 9) == "<![CDATA[") {
            copyThrough("]]>");
        } else if (text.substr(i, 2) == "<?") {
            copyThrough("?>");
        } else if (text[i] == '<') {
            out += text[i++];
            if (i < text.size() && text[i] == '/')
                out += text[i++];
            while (i < text.size()) {
                const unsigned char c = text[i];
                const bool innerAmpersand =
                    c == '&' && i + 1 < text.size() && isNameByte(static_cast<unsigned char>(text[i + 1]));
                if (innerAmpersand)
                    out += kAmpersandStandIn;
                else if (isNameByte(c))
                    out += char(c);
                else
                    break;
                ++i;
            }
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Puts the "&" back into the tag names. pugixml's walk keeps no stack of its own, so a file
// nested as deep as its size allows cannot exhaust ours.
class TagAmpersandRestorer : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override
    {
        const std::string_view name = node.name();
        if (node.type() != pugi::node_element || name.find(kAmpersandStandIn) == std::string_view::npos)
            return true;
        std::string restored;
        for (size_t i = 0; i < name.size();) {
            const bool standIn = name.substr(i, kAmpersandStandIn.size()) == kAmpersandStandIn;
            restored += standIn ? '&' : name[i];
            i += standIn ? kAmpersandStandIn.size() : 1;
        }
        node.set_name(restored.c_str());
        return true;
    }
};

} // namespace

bool XmlDocument::loadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_document.reset();
        return false;
    }
    const QByteArray bytes = file.readAll();
    return loadText(std::string_view(bytes.constData(), size_t(bytes.size())));
}

bool XmlDocument::loadText(std::string_view text)
{
    const std::string prepared = standInTagAmpersands(text);
    const pugi::xml_parse_result result = m_document.load_buffer(prepared.data(), prepared.size());
    if (!result) {
        m_document.reset();
        return false;
    }
    TagAmpersandRestorer restorer;
    m_document.traverse(restorer);
    return true;
}

pugi::xml_node XmlDocument::addTopElement(const char* name)
{
    if (m_document.first_child().type() != pugi::node_declaration) {
        pugi::xml_node declaration = m_document.prepend_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "utf-8";
    }
    return m_document.append_child(name);
}

std::string XmlDocument::text() const
{
    std::ostringstream out;
    m_document.save(out, "\t", pugi::format_default | pugi::format_write_bom, pugi::encoding_utf8);
    return out.str();
}

bool XmlDocument::saveFile(const QString& path) const
{
    const std::string bytes = text();
    return saveFileAtomically(path, QByteArray(bytes.data(), int(bytes.size()))) == SaveResult::Saved;
}
