#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

// ---------------------------------------------------------------------------
// Shared state: the process-wide variables every window reads. They are the
// only globals of the program; ResetSharedState() puts them back to their
// values before start-up (tests use it).
// ---------------------------------------------------------------------------
extern QString ExeDir;
extern QString MasterDir;
extern QString ProjectsDir;
extern QString LanguageDir;
extern QString IoddDir;

extern QString ActiveProjectName;
extern QString ActiveProjectDir;  // a project is open exactly when not empty

extern QString ParGenFile;
extern QString IOLinkSlaveFile;

extern QString DeviceIpAddress;
extern QString LanguageName;
extern bool InternetEnabled;
extern bool UpdateCheckEnabled;
extern bool EnterJumpsField;
extern bool DoubleClickAutoSize;

extern int UpdateOptionIndex;
extern bool UpdateReadBack;

extern QStringList RowClipboard;

inline const QString SoftwareCode = QStringLiteral("CX40217");
inline const QString HardwareCode = QStringLiteral("GX40217");
inline const QString DocumentCode = QStringLiteral("MX40217");
inline const QString ProgramVersion = QStringLiteral("1.000");
inline const QString ProductDescription = QStringLiteral("IO-Link Slave / EtherNet/IP Slave - Converter");
inline const QString ProgramName = QStringLiteral("Kelvan_IOLink_Slave");

// The maker's web site (reserved example domain: no real site is named).
inline const QString MakerHost = QStringLiteral("www.talvex.example");
inline const QString MakerWebAddress = QStringLiteral("www.talvex.example");
QString HomePageUrl();

// Comment written after the root of every project document.
inline constexpr const char* kSwVersionComment = "SW_VERSION = 1.000";

void ResetSharedState();

// Sets ExeDir and derives the four folders beside it.
void SetExeDir(const QString& exeDir);

// Derives the document paths of the active project.
void Set_Files();

// Open project?
inline bool ProjectOpen()
{
    return !ActiveProjectDir.isEmpty();
}

// ---------------------------------------------------------------------------
// Number and locale helpers
// ---------------------------------------------------------------------------

// The common integer conversion: optional leading blanks, an optional sign,
// then decimal digits, or hexadecimal digits after "$", "x" or "0x" (either
// case). Anything else, trailing blanks included, is not an integer.
std::optional<qint64> ParseInteger(const QString& text);
// The same, giving `def` when the text is not an integer (or does not fit 32
// bits).
int StrToIntDef(const QString& text, int def);

// Trimming as the platform's text functions do it: every character with a
// code up to 32 (blanks and control characters) at either end.
QString TrimLow(const QString& s);

QChar GetDecimalSeparator();
// Parses a decimal number with "." or "," whatever the separator; out value
// 1.0 and false on failure.
bool StrToFloatSep(const QString& text, QChar separator, float& value);

int BaudRateCode(const QString& text);
// IO-Link MinCycleTime coding; `micros` receives the cycle time.
quint8 MinCycleTimeCode(const QString& rate, int inputBits, int outputBits, int& micros);

bool SplitIPv4(const QString& text, QString& p1, QString& p2, QString& p3, QString& p4);

QStringList ListComPorts();

// The two Wi-Fi questions: this model has no Wi-Fi interface.
bool WiFiPresent();
int WiFiConnectionState(QString& ssid, QString& address);
