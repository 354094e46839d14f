/*
 * Tests XmlDocument and the Xml helpers around it. first() is checked to return the document's
 * first node of any kind, and parse and open failures to become a FileError naming the file and
 * line. The tests also check that a missing child or attribute gives no value while an empty one
 * gives an empty string, and that Xml::text joins only an element's own character data.
 * Indentation between elements must produce no node, and toBytes must write the tree without
 * layout and with escaping.
 */
#include "platform/xml/XmlDocument.h"
#include "platform/Errors.h"
#include "support/TempExeDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each case lists the kind of the leading node. In the last case, leading blanks make no node, so
// the element itself comes first.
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
    // A missing file is reported with the same exception type as bad content.
    EXPECT_THROW(doc.load(dir.file(QStringLiteral("missing.xml"))), FileError);
}

TEST(XmlDocument, MissingIsNotEmpty)
{
    XmlDocument doc;
    doc.loadText("<r><e/><f>x</f><g a=\"\"/></r>", QStringLiteral("t"));
    const pugi::xml_node r = doc.first();
    // An empty element gives an empty string, while an absent child or a null node gives no value
    // at all. The same split holds for an empty attribute versus an absent one.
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

TEST(XmlDocument, TextIsAllTheElementsOwnCharacterData)
{
    struct Case {
        const char* xml;
        const char* text;
    } cases[] = {
        {"<X>ab<!--c-->cd</X>", "abcd"},
        {"<X>ab<![CDATA[<c> & ]]>d</X>", "ab<c> & d"},
        {"<X><![CDATA[a]]><![CDATA[b]]></X>", "ab"},
        {"<X>ab<Y>not this</Y>cd</X>", "abcd"},
        {"<X>ab<Y><!--c-->y</Y><?p?>cd</X>", "abcd"},
        {"<X>   </X>", "   "},
        {"<X>\n\t</X>", "\n\t"},
        {"<X/>", ""},
        // Blanks inside the text, alone between its pieces too.
        {"<X>a <!--c--> b</X>", "a  b"},
        {"<X>a<!--c--> <?p?>\t<!--d-->b</X>", "a \tb"},
        {"<X><![CDATA[a]]> <![CDATA[b]]></X>", "a b"},
        // Blanks around child elements or at the ends are layout.
        {"<X>\n  <Y>y</Y>\n  <!--c-->\n</X>", ""},
        {"<X>a<Y/> <Z/>b</X>", "ab"},
        {"<X> <!--c-->a</X>", "a"},
    };
    // Per the cases, text and CDATA pieces are joined, while comments, processing instructions and
    // child elements are skipped. A blank run is kept when it is the whole text or lies between
    // text pieces. It is dropped when it only separates child elements, comments or the element's
    // ends, as in "<X> <!--c-->a</X>" giving "a".
    for (const Case& c : cases) {
        XmlDocument doc;
        doc.loadText(c.xml, QStringLiteral("t"));
        EXPECT_EQ(Xml::text(doc.first()), QString::fromUtf8(c.text)) << c.xml;
    }
    // A null node yields an empty string rather than failing.
    EXPECT_EQ(Xml::text(pugi::xml_node()), QString());
}

TEST(XmlDocument, LayoutBetweenElementsIsNoNode)
{
    // Readers that walk every child (the IO-Link tables) see the rows and
    // the comment, never the indentation.
    XmlDocument doc;
    // Between the children, CRLF line ends and indentation yield no nodes, so only element,
    // comment and element remain.
    doc.loadText("<t>\r\n  <row/>\r\n  <!--c-->\r\n  <row/>\r\n</t>", QStringLiteral("t"));
    std::vector<pugi::xml_node_type> types;
    for (pugi::xml_node c : doc.first().children())
        types.push_back(c.type());
    EXPECT_EQ(types, (std::vector<pugi::xml_node_type> {pugi::node_element, pugi::node_comment, pugi::node_element}));
}

TEST(XmlDocument, WritesRawWithCommentAfterRootAndEscapes)
{
    XmlDocument doc;
    doc.loadText("<?xml version=\"1.0\"?><old/>", QStringLiteral("t"));
    // clear() drops the loaded declaration, and the expected output starts with no declaration.
    doc.clear();
    pugi::xml_node root = doc.addRoot("Root");
    doc.addComment("SW_VERSION = 1.000");
    Xml::addTextChild(root, "Empty", QString());
    Xml::addTextChild(root, "T", QStringLiteral("a & b < c > d \"q\" 'p' è"));
    pugi::xml_node row = root.append_child("row");
    Xml::setAttr(row, "A", QStringLiteral("a & b < c > d \"q\" 'p'"));
    // Text escapes &, < and >, but not quotes. Attributes escape & and the double quote, but not >
    // or apostrophes. An empty text gives a self-closed element, è is written as UTF-8, and
    // nothing is placed between nodes.
    EXPECT_EQ(doc.toBytes(), QByteArray("<Root><Empty/><T>a &amp; b &lt; c &gt; d \"q\" 'p' \xC3\xA8</T>"
                                        "<row A=\"a &amp; b &lt; c > d &quot;q&quot; 'p'\"/></Root>"
                                        "<!--SW_VERSION = 1.000-->"));
}

}  // namespace
