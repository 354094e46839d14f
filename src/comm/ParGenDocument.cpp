/*
 * Reads, defaults and writes the communication settings document, one text value per key. The
 * kKeys table fixes each key's element name, default text and index, so reading and composing walk
 * the keys in the same order. ReadParGen starts from the defaults and overwrites only keys whose
 * elements carry text of their own. ComposeParGen writes every key back under a Par_Gen root, and
 * WriteParGen saves those bytes atomically.
 */
#include "comm/ParGenDocument.h"

#include "common/UComon.h"
#include "platform/os/Files.h"
#include "platform/xml/XmlDocument.h"

namespace {

constexpr ParGenKeyInfo kKeys[kParGenKeyCount] = {
    {"Eth_Conn_Device_Name", ""},      {"Eth_Conn_DHCP_Cable", "0"},     {"Eth_Conn_DHCP_WiFi", "0"},
    {"Eth_Conn_Enable_DNS", "0"},      {"Eth_Conn_Primary_DNS1", "8"},   {"Eth_Conn_Primary_DNS2", "8"},
    {"Eth_Conn_Primary_DNS3", "8"},    {"Eth_Conn_Primary_DNS4", "8"},   {"Eth_Conn_Secondary_DNS1", "8"},
    {"Eth_Conn_Secondary_DNS2", "8"},  {"Eth_Conn_Secondary_DNS3", "4"}, {"Eth_Conn_Secondary_DNS4", "4"},
    {"IOLink_Slave_Baudrate", "COM1"}, {"EtherNetIP_IP1", "192"},        {"EtherNetIP_IP2", "168"},
    {"EtherNetIP_IP3", "0"},           {"EtherNetIP_IP4", "5"},          {"EtherNetIP_SM1", "255"},
    {"EtherNetIP_SM2", "255"},         {"EtherNetIP_SM3", "255"},        {"EtherNetIP_SM4", "0"},
    {"EtherNetIP_GAT1", "192"},        {"EtherNetIP_GAT2", "168"},       {"EtherNetIP_GAT3", "0"},
    {"EtherNetIP_GAT4", "1"},          {"EtherNetIP_EN_GAT", "0"},       {"EtherNetIP_NB_Input", "496"},
    {"EtherNetIP_NB_Output", "496"},
};

}  // namespace

// `key` must lie from 0 to kParGenKeyCount - 1; the array is indexed without a check.
const ParGenKeyInfo& ParGenKeyOf(int key)
{
    return kKeys[key];
}

ParGenDocument ParGenDocument::Defaults()
{
    ParGenDocument d;
    for (int k = 0; k < kParGenKeyCount; ++k)
        d[k] = QString::fromUtf8(kKeys[k].defaultText);
    return d;
}

// A missing file gives the defaults unchanged; otherwise each key is looked up by element name as
// a child of the document's first node.
ParGenDocument ReadParGen(const QString& path)
{
    ParGenDocument d = ParGenDocument::Defaults();
    if (!Files::FileExists(path))
        return d;
    XmlDocument xml;
    xml.Load(path);
    const pugi::xml_node root = xml.First();
    for (int k = 0; k < kParGenKeyCount; ++k) {
        const pugi::xml_node e = Xml::Child(root, kKeys[k].element);
        // An element that holds other elements has no text of its own to
        // take: that key keeps its default like a missing one.
        if (!e || e.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; }))
            continue;
        d[k] = Xml::Text(e);
    }
    return d;
}

// Every key is written in table order after the version comment, whatever the document held, so a
// read followed by a write fills in any missing elements with their defaults.
QByteArray ComposeParGen(const ParGenDocument& doc)
{
    XmlDocument xml;
    pugi::xml_node root = xml.AddRoot("Par_Gen");
    xml.AddComment(kSwVersionComment);
    for (int k = 0; k < kParGenKeyCount; ++k)
        Xml::AddTextChild(root, kKeys[k].element, doc[k]);
    return xml.ToBytes();
}

void WriteParGen(const QString& path, const ParGenDocument& doc)
{
    Files::WriteAtomic(path, ComposeParGen(doc));
}
