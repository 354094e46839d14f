#pragma once

#include <QString>
#include <optional>
#include <pugixml.hpp>

// An XML document object as the documents of this program use it: loaded with
// declarations, comments and processing instructions kept, so that "the first
// top-level node" really is the first node of the file; written without a
// declaration and without indentation, in UTF-8, through an atomic replace.
class XmlDocument {
public:
    // Loads a file. Throws FileError naming the file, and for a parse error
    // the line and the parser's reason.
    void load(const QString& path);
    // Parses text held in memory (same flags as Load); throws FileError with
    // the given name.
    void loadText(const QByteArray& data, const QString& name);

    // Removes every node.
    void clear();

    // First top-level node, whatever it is (may be a comment or declaration);
    // empty node when the document is empty.
    pugi::xml_node first() const;

    // Adds an element as the first top-level node; returns it.
    pugi::xml_node addRoot(const char* name);
    // Appends a comment at top level (after the root).
    void addComment(const char* text);

    // The whole document as written to disk.
    QByteArray toBytes() const;
    // Writes the document to a file, replacing it atomically. Throws FileError.
    void save(const QString& path) const;

private:
    pugi::xml_document m_doc;
};

// Helpers over pugixml nodes that keep "missing" apart from "empty".
namespace Xml {

// First child element with exactly this name (empty node when none).
pugi::xml_node child(pugi::xml_node node, const char* name);
// Text of the first child element with this name; nullopt when the element
// is missing. An element without text gives an empty string.
std::optional<QString> childText(pugi::xml_node node, const char* name);
// The whole text of an element: its own text and CDATA children in order,
// joined (comments and child elements between them are skipped, the text
// inside child elements is not taken).
QString text(pugi::xml_node node);
// Attribute value; nullopt when the attribute is missing.
std::optional<QString> attr(pugi::xml_node node, const char* name);

// Appends a child element with a text (no text node for an empty text, so it
// is written as <name/>).
pugi::xml_node addTextChild(pugi::xml_node parent, const char* name, const QString& text);
void setAttr(pugi::xml_node node, const char* name, const QString& value);

}  // namespace Xml
