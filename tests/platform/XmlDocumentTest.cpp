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
        doc.LoadText(c.text, QStringLiteral("t.xml"));
        EXPECT_EQ(doc.First().type(), c.type) << c.text;
    }
}

TEST(XmlDocument, ParseErrorNamesFileLineAndReason)
{
    TempExeDir dir;
    dir.Write(QStringLiteral("bad.xml"), "<a>\n<b>\n</a>");
    XmlDocument doc;
    try {
        doc.Load(dir.File(QStringLiteral("bad.xml")));
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.Path(), dir.File(QStringLiteral("bad.xml")));
        EXPECT_TRUE(e.Text().startsWith(dir.File(QStringLiteral("bad.xml")) + QStringLiteral(": line 3: ")))
            << e.Text().toStdString();
    }
    EXPECT_THROW(doc.Load(dir.File(QStringLiteral("missing.xml"))), FileError);
}

TEST(XmlDocument, MissingIsNotEmpty)
{
    XmlDocument doc;
    doc.LoadText("<r><e/><f>x</f><g a=\"\"/></r>", QStringLiteral("t"));
    const pugi::xml_node r = doc.First();
    EXPECT_EQ(Xml::ChildText(r, "e"), QString());
    EXPECT_EQ(Xml::ChildText(r, "f"), QStringLiteral("x"));
    EXPECT_FALSE(Xml::ChildText(r, "h").has_value());
    EXPECT_FALSE(Xml::ChildText(pugi::xml_node(), "f").has_value());
    EXPECT_EQ(Xml::Attr(Xml::Child(r, "g"), "a"), QString());
    EXPECT_FALSE(Xml::Attr(Xml::Child(r, "g"), "b").has_value());
    // Blanks alone are a value, kept as they stand.
    doc.LoadText("<r>\n  <e>   </e>\n  <f> x </f>\n</r>", QStringLiteral("t"));
    EXPECT_EQ(Xml::ChildText(doc.First(), "e"), QStringLiteral("   "));
    EXPECT_EQ(Xml::ChildText(doc.First(), "f"), QStringLiteral(" x "));
}

TEST(XmlDocument, WritesRawWithCommentAfterRootAndEscapes)
{
    XmlDocument doc;
    doc.LoadText("<?xml version=\"1.0\"?><old/>", QStringLiteral("t"));
    doc.Clear();
    pugi::xml_node root = doc.AddRoot("Root");
    doc.AddComment("SW_VERSION = 1.000");
    Xml::AddTextChild(root, "Empty", QString());
    Xml::AddTextChild(root, "T", QStringLiteral("a & b < c > d \"q\" 'p' è"));
    pugi::xml_node row = root.append_child("row");
    Xml::SetAttr(row, "A", QStringLiteral("a & b < c > d \"q\" 'p'"));
    EXPECT_EQ(doc.ToBytes(), QByteArray("<Root><Empty/><T>a &amp; b &lt; c &gt; d \"q\" 'p' \xC3\xA8</T>"
                                        "<row A=\"a &amp; b &lt; c > d &quot;q&quot; 'p'\"/></Root>"
                                        "<!--SW_VERSION = 1.000-->"));
}

}  // namespace
