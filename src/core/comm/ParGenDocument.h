#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// The communication settings document ParGen.xml: 28 keys, each an element
// of the settings element holding its value as text.
enum ParGenKey {
    Eth_Conn_Device_Name,
    Eth_Conn_DHCP_Cable,
    Eth_Conn_DHCP_WiFi,
    Eth_Conn_Enable_DNS,
    Eth_Conn_Primary_DNS1,
    Eth_Conn_Primary_DNS2,
    Eth_Conn_Primary_DNS3,
    Eth_Conn_Primary_DNS4,
    Eth_Conn_Secondary_DNS1,
    Eth_Conn_Secondary_DNS2,
    Eth_Conn_Secondary_DNS3,
    Eth_Conn_Secondary_DNS4,
    IOLink_Slave_Baudrate,
    EtherNetIP_IP1,
    EtherNetIP_IP2,
    EtherNetIP_IP3,
    EtherNetIP_IP4,
    EtherNetIP_SM1,
    EtherNetIP_SM2,
    EtherNetIP_SM3,
    EtherNetIP_SM4,
    EtherNetIP_GAT1,
    EtherNetIP_GAT2,
    EtherNetIP_GAT3,
    EtherNetIP_GAT4,
    EtherNetIP_EN_GAT,
    EtherNetIP_NB_Input,
    EtherNetIP_NB_Output,
    ParGenKeyCount
};

// Element name and default text of each key, in the order written.
struct ParGenKeyInfo {
    const char* element;
    const char* defaultText;
};
const ParGenKeyInfo& parGenKeyOf(int key);

// Upper limit of the EtherNet/IP numbers of input and output bytes (the
// window's check and its message use this one value).
inline constexpr int kEtherNetIPMaxBytes = 496;

// The values as texts, raw: nothing checked or normalised.
struct ParGenDocument {
    std::array<QString, ParGenKeyCount> values;

    const QString& operator[](int key) const { return values[static_cast<size_t>(key)]; }
    QString& operator[](int key) { return values[static_cast<size_t>(key)]; }
    // Only the exact text "1" means checked.
    bool checked(int key) const { return values[static_cast<size_t>(key)] == QLatin1String("1"); }

    static ParGenDocument defaults();
};

// Reads ParGen.xml: a missing file gives every default; the first top-level
// node is the settings element whatever its name; each key on its own with
// its default. Throws FileError for a file that cannot be read or is not
// well-formed.
ParGenDocument readParGen(const QString& path);

// The document exactly as written: Par_Gen with the 28 keys, then the
// comment, no declaration, no indentation, UTF-8.
QByteArray composeParGen(const ParGenDocument& doc);
// Writes it atomically; throws FileError.
void writeParGen(const QString& path, const ParGenDocument& doc);
