#include "platform/xml/XmlDocument.h"

#include "platform/Errors.h"
#include "platform/os/Files.h"

#include <sstream>

namespace {

// Text that is only blanks is a value too (a device name of three blanks).
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_comments |
                                 pugi::parse_declaration | pugi::parse_pi | pugi::parse_doctype;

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
    return QString::fromUtf8(node.child_value());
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
