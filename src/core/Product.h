#pragma once

#include "core/Version.h"

#include <QString>

// What this program is: the product it configures, its codes and version.
namespace Product {

inline const QString SoftwareCode = QStringLiteral("CX40217");
inline const QString HardwareCode = QStringLiteral("GX40217");
inline const QString DocumentCode = QStringLiteral("MX40217");
inline const QString ProgramVersion = QStringLiteral(KELVAN_VERSION);
inline const QString Description = QStringLiteral("IO-Link Slave / EtherNet/IP Slave - Converter");
inline const QString ProgramName = QStringLiteral("Kelvan_IOLink_Slave");

// The maker's web site (reserved example domain: no real site is named).
inline const QString MakerHost = QStringLiteral("www.talvex.example");
inline const QString MakerWebAddress = QStringLiteral("www.talvex.example");
QString homePageUrl();

// Comment written after the root of every project document.
inline constexpr const char* kSwVersionComment = "SW_VERSION = " KELVAN_VERSION;

}  // namespace Product
