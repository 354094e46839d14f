#include "platform/xml/XmlDocument.h"

#include "platform/Errors.h"
#include "platform/os/Files.h"

#include <sstream>
#include <vector>

namespace {

// Blank text is kept at parse time and sorted out by dropLayoutBlanks().
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments |
                                 pugi::parse_declaration | pugi::parse_pi | pugi::parse_doctype;

bool isBlank(const char* text)
{
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n')
            return false;
    return true;
}

// Blank text among an element's children is layout (indentation between
// rows), and the readers that walk children must not see it. It is a value
// when it is all the element holds (a device name of three blanks), and it
// is part of the element's text when it stands between two pieces of that
// text with only comments or processing instructions around it.
void dropLayoutBlanks(pugi::xml_node element, std::vector<pugi::xml_node>& drop)
{
    const pugi::xml_node first = element.first_child();
    if (!first || !first.next_sibling())
        return;
    std::vector<pugi::xml_node> pending;  // blanks since the last piece of text
    bool textBefore = false;
    for (pugi::xml_node c = first; c; c = c.next_sibling()) {
        switch (c.type()) {
        case pugi::node_pcdata:
            if (isBlank(c.value())) {
                pending.push_back(c);
                break;
            }
            [[fallthrough]];
        case pugi::node_cdata:
            if (!textBefore)
                drop.insert(drop.end(), pending.begin(), pending.end());
            pending.clear();
            textBefore = true;
            break;
        case pugi::node_element:
            drop.insert(drop.end(), pending.begin(), pending.end());
            pending.clear();
            textBefore = false;
            break;
        default:
            break;
        }
    }
    drop.insert(drop.end(), pending.begin(), pending.end());
}

// Line number (1-based) of a byte offset.
int lineOf(const QByteArray& data, std::ptrdiff_t offset)
{
    int line = 1;
    for (std::ptrdiff_t i = 0; i < offset && i < data.size(); ++i)
        if (data[i] == '\n')
            ++line;
    return line;
}

struct ByteWriter : pugi::xml_writer {
    QByteArray out;
    void write(const void* data, size_t size) override
    {
        out.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
};

}  // namespace

void XmlDocument::load(const QString& path)
{
    loadText(Files::readAll(path), path);
}

void XmlDocument::loadText(const QByteArray& data, const QString& name)
{
    m_doc.reset();
    const pugi::xml_parse_result r = m_doc.load_buffer(data.constData(), static_cast<size_t>(data.size()), kParseFlags);
    if (!r) {
        m_doc.reset();
        throw FileError(
            name, QStringLiteral("line %1: %2").arg(lineOf(data, r.offset)).arg(QString::fromUtf8(r.description())));
    }
    // Every element, without recursion (a hostile file may nest deeply).
    std::vector<pugi::xml_node> drop;
    for (pugi::xml_node n = m_doc.first_child(); n;) {
        if (n.type() == pugi::node_element)
            dropLayoutBlanks(n, drop);
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling())
            n = n.parent();
        if (n)
            n = n.next_sibling();
    }
    for (pugi::xml_node n : drop)
        n.parent().remove_child(n);
}

void XmlDocument::clear()
{
    m_doc.reset();
}

pugi::xml_node XmlDocument::first() const
{
    return m_doc.first_child();
}

pugi::xml_node XmlDocument::addRoot(const char* name)
{
    return m_doc.prepend_child(name);
}

void XmlDocument::addComment(const char* text)
{
    m_doc.append_child(pugi::node_comment).set_value(text);
}

QByteArray XmlDocument::toBytes() const
{
    ByteWriter w;
    m_doc.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return w.out;
}

void XmlDocument::save(const QString& path) const
{
    Files::writeAtomic(path, toBytes());
}

namespace Xml {

pugi::xml_node child(pugi::xml_node node, const char* name)
{
    if (!node)
        return {};
    return node.child(name);
}

std::optional<QString> childText(pugi::xml_node node, const char* name)
{
    const pugi::xml_node c = child(node, name);
    if (!c)
        return std::nullopt;
    return text(c);
}

QString text(pugi::xml_node node)
{
    QByteArray bytes;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            bytes += c.value();
    return QString::fromUtf8(bytes);
}

std::optional<QString> attr(pugi::xml_node node, const char* name)
{
    if (!node)
        return std::nullopt;
    const pugi::xml_attribute a = node.attribute(name);
    if (!a)
        return std::nullopt;
    return QString::fromUtf8(a.value());
}

pugi::xml_node addTextChild(pugi::xml_node parent, const char* name, const QString& text)
{
    pugi::xml_node c = parent.append_child(name);
    if (!text.isEmpty())
        c.text().set(text.toUtf8().constData());
    return c;
}

void setAttr(pugi::xml_node node, const char* name, const QString& value)
{
    node.append_attribute(name).set_value(value.toUtf8().constData());
}

}  // namespace Xml
