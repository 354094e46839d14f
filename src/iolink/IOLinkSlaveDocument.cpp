/*
 * Maps the IOLink slave XML to raw tables and back. The root holds Variables and a Process_Data
 * element with Input and Output containers; each child of a container is a row whose attributes
 * are read and written in the fixed order of the attribute lists. Reading records what is there,
 * writing stops at the first row whose key cell is blank, and WriteIOLinkSlave saves through
 * Files::WriteAtomic.
 */
#include "iolink/IOLinkSlaveDocument.h"

#include "common/UComon.h"
#include "platform/os/Files.h"
#include "platform/xml/XmlDocument.h"

namespace {

// present tells a missing container apart from an empty one. Every child, element or not, yields a
// row with count attribute slots, so row positions match the document; only element rows get
// values.
RawTable ReadTable(pugi::xml_node container, const char* const* attrs, int count)
{
    RawTable t;
    if (!container)
        return t;
    t.present = true;
    for (pugi::xml_node child = container.first_child(); child; child = child.next_sibling()) {
        RawRow row;
        row.isElement = child.type() == pugi::node_element;
        row.attrs.resize(static_cast<size_t>(count));
        if (row.isElement)
            for (int a = 0; a < count; ++a)
                row.attrs[static_cast<size_t>(a)] = Xml::Attr(child, attrs[a]);
        t.rows.append(std::move(row));
    }
    return t;
}

void WriteTable(pugi::xml_node container, const QList<QStringList>& rows, const char* const* attrs, int count, int keyColumn)
{
    for (const QStringList& cells : rows) {
        // Rows after the first blank key, or a row too short to hold the key, are not written.
        // Missing cells are written as empty attributes.
        if (keyColumn >= cells.size() || cells[keyColumn].trimmed().isEmpty())
            break;
        pugi::xml_node row = container.append_child("row");
        for (int a = 0; a < count; ++a)
            Xml::SetAttr(row, attrs[a], a < cells.size() ? cells[a] : QString());
    }
}

}  // namespace

IOLinkSlaveRaw ReadIOLinkSlave(const QString& path)
{
    XmlDocument xml;
    xml.Load(path);
    IOLinkSlaveRaw raw;
    const pugi::xml_node root = xml.First();
    // A document without an element at the top yields three tables marked not present.
    if (root.type() != pugi::node_element)
        return raw;
    raw.variables = ReadTable(Xml::Child(root, "Variables"), kVariableAttrs, kVariableAttrCount);
    const pugi::xml_node pd = Xml::Child(root, "Process_Data");
    raw.input = ReadTable(Xml::Child(pd, "Process_Data_Input"), kProcessDataAttrs, kProcessDataAttrCount);
    raw.output = ReadTable(Xml::Child(pd, "Process_Data_Output"), kProcessDataAttrs, kProcessDataAttrCount);
    return raw;
}

QByteArray ComposeIOLinkSlave(const IOLinkSlaveTables& tables)
{
    XmlDocument xml;
    pugi::xml_node root = xml.AddRoot("IOLinkSlave");
    xml.AddComment(kSwVersionComment);
    WriteTable(root.append_child("Variables"), tables.variables, kVariableAttrs, kVariableAttrCount, VarIndex);
    pugi::xml_node pd = root.append_child("Process_Data");
    WriteTable(pd.append_child("Process_Data_Input"), tables.input, kProcessDataAttrs, kProcessDataAttrCount, PdLength);
    WriteTable(pd.append_child("Process_Data_Output"), tables.output, kProcessDataAttrs, kProcessDataAttrCount, PdLength);
    return xml.ToBytes();
}

void WriteIOLinkSlave(const QString& path, const IOLinkSlaveTables& tables)
{
    Files::WriteAtomic(path, ComposeIOLinkSlave(tables));
}
