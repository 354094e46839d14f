/*
 * Maps each key to its XML element name and default text, and reads and writes the flat document
 * built from them. defaults fills every key from the table. readParGen starts from those defaults
 * and takes over only texts found in the file, so a missing file or element keeps the default.
 * composeParGen writes one child per key, in table order, under a Par_Gen root. writeParGen stores
 * those bytes through Files::writeAtomic.
 */
#include "core/comm/ParGenDocument.h"

#include "core/Conversions.h"
#include "core/Product.h"
#include "platform/os/Files.h"
#include "platform/xml/XmlDocument.h"

namespace {

constexpr ParGenKeyInfo kKeys[ParGenKeyCount] = {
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

const ParGenKeyInfo& parGenKeyOf(int key)
{
    // key must lie in 0 to ParGenKeyCount - 1.
    return kKeys[key];
}

ParGenDocument ParGenDocument::defaults()
{
    ParGenDocument d;
    for (int k = 0; k < ParGenKeyCount; ++k)
        d[k] = QString::fromUtf8(kKeys[k].defaultText);
    return d;
}

ParGenDocument readParGen(const QString& path)
{
    ParGenDocument d = ParGenDocument::defaults();
    if (!Files::fileExists(path))
        return d;
    XmlDocument xml;
    xml.load(path);
    const pugi::xml_node root = xml.first();
    for (int k = 0; k < ParGenKeyCount; ++k) {
        const pugi::xml_node e = Xml::child(root, kKeys[k].element);
        // An element that holds other elements has no text of its own to
        // take: that key keeps its default like a missing one.
        if (!e || e.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; }))
            continue;
        d[k] = Xml::text(e);
    }
    return d;
}

QByteArray composeParGen(const ParGenDocument& doc)
{
    XmlDocument xml;
    pugi::xml_node root = xml.addRoot("Par_Gen");
    xml.addComment(Product::kSwVersionComment);
    // Every key is written, empty texts such as the default device name included.
    for (int k = 0; k < ParGenKeyCount; ++k)
        Xml::addTextChild(root, kKeys[k].element, doc[k]);
    return xml.toBytes();
}

void writeParGen(const QString& path, const ParGenDocument& doc)
{
    Files::writeAtomic(path, composeParGen(doc));
}
