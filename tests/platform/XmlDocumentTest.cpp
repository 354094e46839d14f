#include "platform/xml/XmlDocument.h"
#include "platform/Errors.h"
#include "support/TempExeDir.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlDocument, FirstNodeIsReallyTheFirstNode)
{
    struct Case {
        const char* text;
        pugi::xml_node_type type;
    } cases[] = {
        {"<a/>", pugi::node_element},
        {"<?xml version=\"1.0\"?><a/>", pugi::node_declaration},
        {"<!-- c --><a/>", pugi::node_comment},
        {"<?pi x?><a/>", pugi::node_pi},
        {"<!DOCTYPE a><a/>", pugi::node_doctype},
        {"  \n<a/>", pugi::node_element},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        doc.loadText(c.text, QStringLiteral("t.xml"));
        EXPECT_EQ(doc.first().type(), c.type) << c.text;
    }
}

TEST(XmlDocument, ParseErrorNamesFileLineAndReason)
{
    TempExeDir dir;
    dir.write(QStringLiteral("bad.xml"), "<a>\n<b>\n</a>");
    XmlDocument doc;
    try {
        doc.load(dir.file(QStringLiteral("bad.xml")));
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), dir.file(QStringLiteral("bad.xml")));
        EXPECT_TRUE(e.text().startsWith(dir.file(QStringLiteral("bad.xml")) + QStringLiteral(": line 3: ")))
            << e.text().toStdString();
    }
    EXPECT_THROW(doc.load(dir.file(QStringLiteral("missing.xml"))), FileError);
}

TEST(XmlDocument, MissingIsNotEmpty)
{
    XmlDocument doc;
    doc.loadText("<r><e/><f>x</f><g a=\"\"/></r>", QStringLiteral("t"));
    const pugi::xml_node r = doc.first();
    EXPECT_EQ(Xml::childText(r, "e"), QString());
    EXPECT_EQ(Xml::childText(r, "f"), QStringLiteral("x"));
    EXPECT_FALSE(Xml::childText(r, "h").has_value());
    EXPECT_FALSE(Xml::childText(pugi::xml_node(), "f").has_value());
    EXPECT_EQ(Xml::attr(Xml::child(r, "g"), "a"), QString());
    EXPECT_FALSE(Xml::attr(Xml::child(r, "g"), "b").has_value());
    // Blanks alone are a value, kept as they stand.
    doc.loadText("<r>\n  <e>   </e>\n  <f> x </f>\n</r>", QStringLiteral("t"));
    EXPECT_EQ(Xml::childText(doc.first(), "e"), QStringLiteral("   "));
    EXPECT_EQ(Xml::childText(doc.first(), "f"), QStringLiteral(" x "));
}

TEST(XmlDocument, WritesRawWithCommentAfterRootAndEscapes)
{
    XmlDocument doc;
    doc.loadText("<?xml version=\"1.0\"?><old/>", QStringLiteral("t"));
    doc.clear();
    pugi::xml_node root = doc.addRoot("Root");
    doc.addComment("SW_VERSION = 1.000");
    Xml::addTextChild(root, "Empty", QString());
    Xml::addTextChild(root, "T", QStringLiteral("a & b < c > d \"q\" 'p' è"));
    pugi::xml_node row = root.append_child("row");
    Xml::setAttr(row, "A", QStringLiteral("a & b < c > d \"q\" 'p'"));
    EXPECT_EQ(doc.toBytes(), QByteArray("<Root><Empty/><T>a &amp; b &lt; c &gt; d \"q\" 'p' \xC3\xA8</T>"
                                        "<row A=\"a &amp; b &lt; c > d &quot;q&quot; 'p'\"/></Root>"
                                        "<!--SW_VERSION = 1.000-->"));
}

}  // namespace
