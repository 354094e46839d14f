// Concatenations build each line in one allocation.
#define QT_USE_QSTRINGBUILDER

#include "core/output/IoddGenerator.h"

#include "core/Conversions.h"
#include "core/Product.h"
#include "core/comm/ParGenDocument.h"
#include "core/iolink/IOLinkSlaveDocument.h"
#include "platform/os/Files.h"
#include "platform/zip/ZipWriter.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringBuilder>

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// Vendor identity published in the document.
const QString kVendorName = QStringLiteral("Talvex");
const QString kFamilyText = QStringLiteral("Talvex Gateways");
const QString kCopyright = QStringLiteral("Copyright Talvex - ") + Product::MakerWebAddress;
// Used both as the default namespace and as the first half of the schema location in composeIodd.
const QString kIoddNamespace = QStringLiteral("http://www.io-link.com/IODD/2010/10");
const QString kXsiNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

bool rowEnabled(const RawRow& row, int enableAttr)
{
    const std::optional<QString>& e = row.at(enableAttr);
    // Unlike the bank compiler's test, the Enable text passes through trimLow before it is
    // upper-cased, and the row must have isElement set. A missing Enable attribute disables the
    // row.
    return row.isElement && e && trimLow(*e).toUpper() == QLatin1String("Y");
}

QString textAttr(const RawRow& row, int attr)
{
    const std::optional<QString>& v = row.at(attr);
    // A missing attribute gives a null QString, which ioddEscape later writes as an empty value.
    return v ? *v : QString();
}

int intAttr(const RawRow& row, int attr, int def)
{
    const std::optional<QString>& v = row.at(attr);
    // def covers both a missing attribute and one that is not an integer.
    return v ? strToIntDef(*v, def) : def;
}

float gradientAttr(const RawRow& row, int attr, QChar sep)
{
    float g = 1.0f;
    const std::optional<QString>& v = row.at(attr);
    // Parsed with the caller's decimal separator. A missing or unreadable value gives 1, even if
    // strToFloatSep has already changed g.
    if (v && strToFloatSep(*v, sep, g))
        return g;
    return 1.0f;
}

QString accessCode(const std::optional<QString>& text)
{
    // Only the three exact texts map to IODD access rights; anything else, or no attribute, gives
    // an empty text, which composeIodd writes as an empty accessRights value.
    if (!text)
        return QString();
    if (*text == QLatin1String("Read Only"))
        return QStringLiteral("ro");
    if (*text == QLatin1String("Write Only"))
        return QStringLiteral("wo");
    if (*text == QLatin1String("Read Write"))
        return QStringLiteral("rw");
    return QString();
}

QList<IoddProcessData> readItems(const RawTable& table, QChar sep, qint64& totalBits)
{
    // Items keep their table order; composeIodd turns each position into both a subindex and a
    // text id.
    QList<IoddProcessData> items;
    for (const RawRow& row : table.rows) {
        if (!rowEnabled(row, PdEnable))
            continue;
        IoddProcessData p;
        p.name = textAttr(row, PdName);
        p.description = textAttr(row, PdDescription);
        p.length = intAttr(row, PdLength, 0);
        p.gradient = gradientAttr(row, PdGradient, sep);
        p.offset = intAttr(row, PdOffset, 0);
        p.unitCode = intAttr(row, PdUnitCode, 0);
        // totalBits is added to, never reset, so the caller's starting value counts; enabled
        // lengths 8, 1 and 16 add 25.
        totalBits += p.length;
        items.append(p);
    }
    return items;
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

class Lines {
public:
    void add(int tabs, QStringView text)
    {
        // Nearly every line is ASCII: copied straight in, without a UTF-8
        // conversion of its own.
        const qsizetype at = m_bytes.size();
        // Room is made for the all-ASCII case: the tabs, one byte per character and CR LF. Two
        // tabs and "<a/>" take 8 bytes.
        m_bytes.resize(at + tabs + text.size() + 2);
        // fill_n returns the position just past the tabs, where the text copy starts.
        char* out = std::fill_n(m_bytes.data() + at, tabs, '\t');
        for (const QChar c : text) {
            if (c.unicode() >= 0x80) {
                // On the first non-ASCII character, the partly copied text is cut off, leaving the
                // tabs, and the whole text is appended as UTF-8. A line is therefore either copied
                // whole or converted whole.
                m_bytes.truncate(at + tabs);
                m_bytes.append(text.toUtf8());
                m_bytes.append("\r\n", 2);
                return;
            }
            *out++ = static_cast<char>(c.unicode());
        }
        // The loop wrote exactly text.size() bytes, so the two bytes reserved for the line end are
        // still free.
        out[0] = '\r';
        out[1] = '\n';
    }
    // A concatenation is put together in a buffer that is used again for
    // every line.
    template<typename A, typename B> void add(int tabs, const QStringBuilder<A, B>& text)
    {
        m_line.resize(0);
        m_line += text;
        add(tabs, m_line);
    }
    QByteArray bytes() const { return m_bytes; }

private:
    // The whole document as UTF-8, each line ended by CR LF.
    QByteArray m_bytes;
    // Scratch text for the template add, cleared and refilled for each concatenated line.
    QString m_line;
};

QString num(qint64 v)
{
    return QString::number(v);
}

QString quoted(const QString& s)
{
    // Adds the quotes only; callers escape the text first where it may hold quotes or markup.
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Rows 62..68 (input) and 74..80 (output): one record item per entry.
void addRecordItems(Lines& out, const QList<IoddProcessData>& items, const QString& textPrefix)
{
    // The sum of the lengths of the items before this one: lengths 8, 1 and 16 give offsets 0, 8
    // and 9.
    qint64 bitOffset = 0;
    for (qsizetype p = 0; p < items.size(); ++p) {
        const IoddProcessData& it = items[p];
        // Text ids count from 0 while subindexes count from 1. addTexts builds its ids the same
        // way, so both must use the same prefix and the same item order.
        const QString id = QString::number(p);
        out.add(7, QStringLiteral("<RecordItem subindex=") + quoted(num(static_cast<int>(p) + 1)) +
                       QStringLiteral(" bitOffset=") + quoted(num(bitOffset)) + QStringLiteral(">"));
        // An octet string's content is empty: not even a line break.
        if (ioddOctetString(it.length))
            out.add(8, QStringLiteral("<SimpleDatatype xsi:type=\"OctetStringT\" fixedLength=") +
                           quoted(num(it.length / 8)) + QStringLiteral("/>"));
        else if (it.length == 1)
            out.add(8, QStringLiteral("<SimpleDatatype xsi:type=\"BooleanT\">"));
        else
            out.add(8, QStringLiteral("<SimpleDatatype xsi:type=\"UIntegerT\" bitLength=") + quoted(num(it.length)) +
                           QStringLiteral(">"));
        // Only the Boolean and integer forms opened an element that needs closing here.
        if (!ioddOctetString(it.length))
            out.add(8, QStringLiteral("</SimpleDatatype>"));
        out.add(8, QStringLiteral("<Name textId=\"TN_") + textPrefix + QLatin1Char('_') + id +
                       QStringLiteral("\"></Name>"));
        out.add(8, QStringLiteral("<Description textId=\"TD_") + textPrefix + QLatin1Char('_') + id +
                       QStringLiteral("\"/>"));
        out.add(7, QStringLiteral("</RecordItem>"));
        bitOffset += it.length;
    }
}

// Rows 118..121: the observation references of one item list.
void addObserveRefs(Lines& out, const QList<IoddProcessData>& items, const QString& variableId)
{
    for (qsizetype p = 0; p < items.size(); ++p) {
        const IoddProcessData& it = items[p];
        // Subindex p + 1 matches the one addRecordItems gives the same item, so each reference
        // points at its record item.
        const QString head = QStringLiteral("<RecordItemRef variableId=") + quoted(variableId) +
                             QStringLiteral(" subindex=") + quoted(num(static_cast<int>(p) + 1));
        const QString dec = QStringLiteral(" displayFormat=\"Dec\"");
        // An octet string is no number: no format, scaling or unit.
        if (ioddOctetString(it.length))
            out.add(6, head + QStringLiteral("/>"));
        else if (it.length == 1)
            out.add(6, head + dec + QStringLiteral("/>"));
        else
            out.add(6, head + dec + QStringLiteral(" gradient=") + quoted(ioddGradientText(it.gradient)) +
                           QStringLiteral(" offset=") + quoted(num(it.offset)) + QStringLiteral(" unitCode=") +
                           quoted(num(it.unitCode)) + QStringLiteral("/>"));
    }
}

// Rows 166..171: the name and description texts of one list.
template<typename T> void addTexts(Lines& out, const QList<T>& items, const QString& prefix)
{
    for (qsizetype j = 0; j < items.size(); ++j) {
        const QString id = QString::number(j);
        // Escaped because names and descriptions come straight from the document's attributes; a
        // missing one becomes an empty value.
        out.add(3, QStringLiteral("<Text id=\"TN_") + prefix + QLatin1Char('_') + id + QStringLiteral("\" value=\"") +
                       ioddEscape(items[j].name) + QStringLiteral("\"/>"));
        out.add(3, QStringLiteral("<Text id=\"TD_") + prefix + QLatin1Char('_') + id + QStringLiteral("\" value=\"") +
                       ioddEscape(items[j].description) + QStringLiteral("\"/>"));
    }
}

}  // namespace

IoddProject readIoddProject(const QString& parGenFile, const QString& ioLinkSlaveFile, QChar decimalSeparator)
{
    IoddProject p;
    // The bitrate is kept as the key's raw text and is escaped only when composeIodd writes it.
    p.bitrate = readParGen(parGenFile)[IOLink_Slave_Baudrate];
    // Without a slave file, every list stays empty and the bit totals keep their initial values.
    if (Files::fileExists(ioLinkSlaveFile)) {
        const IOLinkSlaveRaw raw = readIOLinkSlave(ioLinkSlaveFile);
        for (const RawRow& row : raw.variables.rows) {
            if (!rowEnabled(row, VarEnable))
                continue;
            IoddVariable v;
            // A missing or non-integer index becomes 60.
            v.index = intAttr(row, VarIndex, 60);
            v.name = textAttr(row, VarName);
            v.description = textAttr(row, VarDescription);
            v.access = accessCode(row.at(VarAccess));
            v.length = intAttr(row, VarLength, 0);
            v.gradient = gradientAttr(row, VarGradient, decimalSeparator);
            v.offset = intAttr(row, VarOffset, 0);
            v.unitCode = intAttr(row, VarUnitCode, 0);
            v.defaultValue = intAttr(row, VarDefaultValue, 0);
            p.variables.append(v);
        }
        // Each call adds to its own bit total: inputs to inputBits, outputs to outputBits.
        p.inputs = readItems(raw.input, decimalSeparator, p.inputBits);
        p.outputs = readItems(raw.output, decimalSeparator, p.outputBits);
    }
    // The cycle time counts the bits as summed, before any rounding to octets.
    // Totals beyond the integer range are far past the longest cycle time
    // anyway, so clamping them changes nothing.
    const auto clampBits = [](qint64 bits) {
        return static_cast<int>(
            std::clamp<qint64>(bits, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    // Only the value written through the last argument is kept; the returned code is dropped.
    minCycleTimeCode(p.bitrate, clampBits(p.inputBits), clampBits(p.outputBits), p.minCycleTime);
    return p;
}

QString ioddBaseName(const QDate& date)
{
    // The date is written as eight digits, year, month and day, with no separators.
    return QStringLiteral("Talvex-") + Product::HardwareCode + QLatin1Char('-') +
           date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("-IODD1.1");
}

bool ioddOctetString(qint64 bitLength)
{
    // Only lengths above 64 that fill whole octets count: 72 does, while 64 and 70 do not and are
    // written as integer types.
    return bitLength > 64 && bitLength % 8 == 0;
}

qint64 ioddPublishedBits(qint64 bits)
{
    // Lengths up to 16 are published as they are, and longer ones are rounded up to whole octets:
    // 12 stays 12, 17 becomes 24, 24 stays 24.
    if (bits > 16 && bits % 8 != 0)
        return (bits / 8 + 1) * 8;
    return bits;
}

QString ioddGradientText(float value)
{
    const double d = value;
    // Zero, negative zero included, is written as plain 0.
    if (d == 0.0)
        return QStringLiteral("0");
    // Round to 15 significant digits first, then lay the digits out without
    // an exponent: the schema takes gradients as plain decimals only.
    char buf[64];
    // Scientific form with 14 digits after the point gives 15 significant digits, so 2.5 becomes
    // 2.50000000000000e+00; 64 bytes hold any double in this form.
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 14);
    const std::string sci(buf, r.ptr);
    const size_t e = sci.find('e');
    std::string mantissa = sci.substr(0, e);
    // The exponent keeps its sign, which stoi accepts: "+03" gives 3 and "-01" gives -1.
    const int exponent = std::stoi(sci.substr(e + 1));
    const bool negative = mantissa[0] == '-';
    // The sign and the decimal point are dropped here, leaving only the digits.
    std::string digits;
    for (char c : mantissa)
        if (c >= '0' && c <= '9')
            digits += c;
    // Trailing zeros are removed, but at least one digit stays: 2.50000000000000 leaves 25.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out;
    if (exponent >= 0) {
        const size_t intLen = static_cast<size_t>(exponent) + 1;
        // For 1500, the digits 15 with exponent 3 need a four-digit integer part, so two zeros are
        // padded.
        if (digits.size() <= intLen) {
            out = digits + std::string(intLen - digits.size(), '0');
        } else {
            // Digits beyond the integer part follow a point: 25 with exponent 0 gives 2.5.
            out = digits.substr(0, intLen) + '.' + digits.substr(intLen);
        }
    } else {
        // A negative exponent puts -exponent - 1 zeros after the point: 5 with exponent -1 gives
        // 0.5, and with -3 gives 0.005.
        out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    // The sign goes on last, so -0.5 comes out as -0.5.
    if (negative)
        out.insert(0, 1, '-');
    return QString::fromLatin1(out.c_str());
}

QString ioddEscape(const QString& text)
{
    // Most texts have nothing to escape.
    if (!text.isNull() && std::none_of(text.cbegin(), text.cend(), [](QChar c) {
            // The same set of characters that the loop below replaces or drops. A null text always
            // takes the loop and comes back with no characters.
            return c.unicode() < 0x20 || c == QLatin1Char('&') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
                   c == QLatin1Char('"') || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF;
        }))
        return text;
    QString s;
    // Reserving the input size covers texts that shrink or stay the same; replacements that grow
    // the text make it reallocate.
    s.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            s += QLatin1String("&amp;");
            break;
        case '<':
            s += QLatin1String("&lt;");
            break;
        case '>':
            s += QLatin1String("&gt;");
            break;
        case '"':
            s += QLatin1String("&quot;");
            break;
        // Line breaks and tabs as references: raw, they would split the
        // text line and be read back as blanks.
        case '\t':
            s += QLatin1String("&#9;");
            break;
        case '\n':
            s += QLatin1String("&#10;");
            break;
        case '\r':
            s += QLatin1String("&#13;");
            break;
        default:
            // Other control characters (and the two non-characters) cannot
            // appear in an XML document in any form: left out.
            if (c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
                break;
            s += c;
        }
    }
    return s;
}

quint32 ioddCrc(const QByteArray& bytes)
{
    // The stamp holds whatever crc32Of gives for the exact UTF-8 bytes of the document.
    return crc32Of(bytes);
}

QByteArray composeIodd(const IoddProject& pr, const QDate& date, const QString& crc)
{
    const QString web = Product::MakerWebAddress;
    // These two flags decide whether the parameter and observation menus, and the role references
    // to them, are written.
    const bool hasPar = !pr.variables.isEmpty();
    const bool hasObserve = !pr.inputs.isEmpty() || !pr.outputs.isEmpty();
    Lines o;
    // Every line goes through Lines::add, so the document is UTF-8 with CR LF line ends and one
    // tab per nesting level.
    o.add(0, QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    o.add(0, QStringLiteral("<IODevice xmlns=") + quoted(kIoddNamespace) + QStringLiteral(" xmlns:xsi=") +
                 quoted(kXsiNamespace) + QStringLiteral(" xsi:schemaLocation=\"") + kIoddNamespace +
                 QStringLiteral(" IODD1.1.xsd\">"));
    o.add(1, QStringLiteral("<DocumentInfo version=\"V1.0.1\" releaseDate=") +
                 quoted(date.toString(QStringLiteral("yyyy-MM-dd"))) + QStringLiteral(" copyright=") +
                 quoted(ioddEscape(kCopyright)) + QStringLiteral("/>"));
    o.add(1, QStringLiteral("<ProfileHeader>"));
    o.add(2, QStringLiteral("<ProfileIdentification>IO Device Profile</ProfileIdentification>"));
    o.add(2, QStringLiteral("<ProfileRevision>1.1</ProfileRevision>"));
    o.add(2, QStringLiteral("<ProfileName>Device Profile for IO Devices</ProfileName>"));
    o.add(2, QStringLiteral("<ProfileSource>IO-Link Consortium</ProfileSource>"));
    o.add(2, QStringLiteral("<ProfileClassID>Device</ProfileClassID>"));
    o.add(2, QStringLiteral("<ISO15745Reference>"));
    o.add(3, QStringLiteral("<ISO15745Part>1</ISO15745Part>"));
    o.add(3, QStringLiteral("<ISO15745Edition>1</ISO15745Edition>"));
    o.add(3, QStringLiteral("<ProfileTechnology>IODD</ProfileTechnology>"));
    o.add(2, QStringLiteral("</ISO15745Reference>"));
    o.add(1, QStringLiteral("</ProfileHeader>"));
    o.add(1, QStringLiteral("<ProfileBody>"));
    o.add(2, QStringLiteral("<DeviceIdentity vendorId=\"4369\" vendorName=") + quoted(kVendorName) +
                 QStringLiteral(" deviceId=\"217\">"));
    o.add(3, QStringLiteral("<VendorText textId=\"TI_VendorText\"/>"));
    o.add(3, QStringLiteral("<VendorUrl textId=\"TI_VendorUrl\"/>"));
    // kIoddImages supplies the image file names: entry 2 for the logo here, entries 0 and 1 for
    // the variant's symbol and icon. generateIoddFiles packs the same files into the archive.
    o.add(3, QStringLiteral("<VendorLogo name=") + quoted(kIoddImages[2]) + QStringLiteral("/>"));
    o.add(3, QStringLiteral("<DeviceName textId=\"TI_DeviceName\"/>"));
    o.add(3, QStringLiteral("<DeviceFamily textId=\"TI_DeviceFamily\"/>"));
    o.add(3, QStringLiteral("<DeviceVariantCollection>"));
    o.add(4, QStringLiteral("<DeviceVariant productId=") + quoted(Product::HardwareCode) +
                 QStringLiteral(" deviceSymbol=") + quoted(kIoddImages[0]) + QStringLiteral(" deviceIcon=") +
                 quoted(kIoddImages[1]) + QStringLiteral(">"));
    o.add(5, QStringLiteral("<Name textId=\"TN_Product\"/>"));
    o.add(5, QStringLiteral("<Description textId=\"TD_Product\"/>"));
    o.add(4, QStringLiteral("</DeviceVariant>"));
    o.add(3, QStringLiteral("</DeviceVariantCollection>"));
    o.add(2, QStringLiteral("</DeviceIdentity>"));
    o.add(2, QStringLiteral("<DeviceFunction>"));
    o.add(3, QStringLiteral("<Features blockParameter=\"true\" dataStorage=\"true\"/>"));
    o.add(3, QStringLiteral("<VariableCollection>"));
    o.add(4, QStringLiteral("<StdVariableRef id=\"V_DirectParameters_1\"/>"));
    o.add(4, QStringLiteral("<StdVariableRef id=\"V_SystemCommand\" >"));
    o.add(5, QStringLiteral("<StdSingleValueRef value=\"129\"/>"));
    o.add(5, QStringLiteral("<StdSingleValueRef value=\"130\"/>"));
    o.add(5, QStringLiteral("<StdSingleValueRef value=\"131\"/>"));
    o.add(4, QStringLiteral("</StdVariableRef>"));
    o.add(4, QStringLiteral("<StdVariableRef id=\"V_VendorName\" fixedLengthRestriction=\"32\" defaultValue=") +
                 quoted(kVendorName) + QStringLiteral(" />"));
    o.add(4, QStringLiteral("<StdVariableRef id=\"V_VendorText\" fixedLengthRestriction=\"32\" defaultValue=") +
                 quoted(ioddEscape(web)) + QStringLiteral(" />"));
    o.add(4, QStringLiteral("<StdVariableRef id=\"V_ProductName\" fixedLengthRestriction=\"32\" defaultValue=\"\" />"));
    o.add(4, QStringLiteral("<StdVariableRef id=\"V_ProductID\" fixedLengthRestriction=\"32\" defaultValue=\"\" />"));
    o.add(4, QStringLiteral("<StdVariableRef id=\"V_ProductText\" fixedLengthRestriction=\"32\" defaultValue=\"\" />"));
    o.add(4, QStringLiteral(
                 "<StdVariableRef id=\"V_HardwareRevision\" fixedLengthRestriction=\"32\" defaultValue=\"\" />"));
    o.add(4, QStringLiteral(
                 "<StdVariableRef id=\"V_FirmwareRevision\" fixedLengthRestriction=\"16\" defaultValue=\"\" />"));
    o.add(4,
          QStringLiteral(
              "<StdVariableRef id=\"V_ApplicationSpecificTag\" fixedLengthRestriction=\"16\" defaultValue=\"***\" />"));
    o.add(4, QStringLiteral("<StdVariableRef id=\"V_ProcessDataInput\" />"));
    o.add(4, QStringLiteral("<StdVariableRef id=\"V_ProcessDataOutput\" />"));
    // An empty text gives a bare CR LF line between the standard references and the project's
    // variables.
    o.add(0, QString());
    for (qsizetype j = 0; j < pr.variables.size(); ++j) {
        const IoddVariable& v = pr.variables[j];
        const QString id = QString::number(j);
        // Decides both whether the defaultValue attribute is written and which datatype form
        // follows.
        const bool octets = ioddOctetString(v.length);
        // An octet string has no numeric default; left out, the device's
        // zeros stand.
        o.add(4, QStringLiteral("<Variable id=\"PAR_") + id + QStringLiteral("\" accessRights=") + quoted(v.access) +
                     QStringLiteral("  index=") + quoted(num(v.index)) +
                     (octets ? QString() : QStringLiteral(" defaultValue=") + quoted(num(v.defaultValue))) +
                     QStringLiteral(">"));
        if (octets)
            o.add(5, QStringLiteral("<Datatype xsi:type=\"OctetStringT\" fixedLength=") + quoted(num(v.length / 8)) +
                         QStringLiteral("/>"));
        else if (v.length == 1)
            o.add(5, QStringLiteral("<Datatype xsi:type=\"BooleanT\">"));
        else
            o.add(5, QStringLiteral("<Datatype xsi:type=\"UIntegerT\" bitLength=") + quoted(num(v.length)) +
                         QStringLiteral(">"));
        if (!octets)
            o.add(5, QStringLiteral("</Datatype>"));
        // The ids TN_par_j and TD_par_j must match those addTexts writes with the prefix par.
        o.add(5, QStringLiteral("<Name textId=\"TN_par_") + id + QStringLiteral("\"/>"));
        o.add(5, QStringLiteral("<Description textId=\"TD_par_") + id + QStringLiteral("\"/>"));
        o.add(4, QStringLiteral("</Variable>"));
    }
    o.add(3, QStringLiteral("</VariableCollection>"));
    o.add(3, QStringLiteral("<ProcessDataCollection>"));
    o.add(4, QStringLiteral("<ProcessData id=\"PD\">"));
    // A process data block appears only when it has items. Its published length is the summed item
    // bits rounded by ioddPublishedBits, so 17 bits are published as 24 while the record items
    // still cover 17.
    if (!pr.inputs.isEmpty()) {
        const QString bits = num(ioddPublishedBits(pr.inputBits));
        o.add(5, QStringLiteral("<ProcessDataIn id=\"PD_IN\" bitLength=") + quoted(bits) + QStringLiteral(">"));
        o.add(6, QStringLiteral("<Datatype xsi:type=\"RecordT\" bitLength=") + quoted(bits) +
                     QStringLiteral(" subindexAccessSupported=\"false\">"));
        addRecordItems(o, pr.inputs, QStringLiteral("PDIn"));
        o.add(6, QStringLiteral("</Datatype>"));
        o.add(6, QStringLiteral("<Name textId=\"TN_PD_In\"/>"));
        o.add(5, QStringLiteral("</ProcessDataIn>"));
    }
    if (!pr.outputs.isEmpty()) {
        const QString bits = num(ioddPublishedBits(pr.outputBits));
        o.add(5, QStringLiteral("<ProcessDataOut id=\"PD_OUT\" bitLength=") + quoted(bits) + QStringLiteral(">"));
        o.add(6, QStringLiteral("<Datatype xsi:type=\"RecordT\" bitLength=") + quoted(bits) +
                     QStringLiteral(" subindexAccessSupported=\"false\">"));
        addRecordItems(o, pr.outputs, QStringLiteral("PDOut"));
        o.add(6, QStringLiteral("</Datatype>"));
        o.add(6, QStringLiteral("<Name textId=\"TN_PD_Out\"/>"));
        o.add(5, QStringLiteral("</ProcessDataOut>"));
    }
    o.add(4, QStringLiteral("</ProcessData>"));
    o.add(3, QStringLiteral("</ProcessDataCollection>"));
    o.add(3, QStringLiteral("<ErrorTypeCollection>"));
    // Each entry is an additional code with its label, and the label is written as an XML comment
    // after the reference.
    const char* const errors[][2] = {
        {"0", "no detail"},
        {"17", "Idx not avail."},
        {"18", "Subidx not avail."},
        {"32", "Service not avail."},
        {"35", "Access denied"},
        {"48", "Para value out of range"},
        {"51", "Para len overrun"},
        {"52", "Para len underrun"},
        {"53", "Function not avail."},
        {"54", "Function temporarily not avail"},
        {"64", "Para set invalid"},
        {"65", "Para set inconsistent"},
        {"130", "Application not ready"},
    };
    for (const auto& e : errors) {
        // The comment of code 53 has no blank before its end, as published.
        const QString close = qstrcmp(e[0], "53") == 0 ? QStringLiteral("-->") : QStringLiteral(" -->");
        // The code attribute is always 128; only the additional code varies.
        o.add(4, QStringLiteral("<StdErrorTypeRef code=\"128\" additionalCode=\"") + QLatin1String(e[0]) +
                     QStringLiteral("\"/><!-- ") + QLatin1String(e[1]) + close);
    }
    o.add(3, QStringLiteral("</ErrorTypeCollection>"));
    o.add(3, QStringLiteral("<UserInterface>"));
    o.add(4, QStringLiteral("<MenuCollection>"));
    o.add(5, QStringLiteral("<Menu id=\"M_Ident\">"));
    // The identification menu lists the standard variables in this fixed order.
    for (const char* id : {"V_VendorName", "V_VendorText", "V_ProductName", "V_ProductID", "V_ProductText",
                           "V_HardwareRevision", "V_FirmwareRevision", "V_ApplicationSpecificTag"})
        o.add(6, QStringLiteral("<VariableRef variableId=\"") + QLatin1String(id) + QStringLiteral("\"/>"));
    o.add(5, QStringLiteral("</Menu>"));
    // A menu must hold at least one entry: the parameter and observation
    // menus (and the role references to them) appear only when they have one.
    if (hasPar) {
        o.add(5, QStringLiteral("<Menu id=\"M_Par\">"));
        for (qsizetype j = 0; j < pr.variables.size(); ++j) {
            const IoddVariable& v = pr.variables[j];
            const QString head = QStringLiteral("<VariableRef variableId=\"PAR_") + QString::number(j) +
                                 QStringLiteral("\" displayFormat=\"Dec\"");
            // Octet strings get no display format, Boolean variables get Dec only, and the rest
            // also carry gradient, offset and unit code, the same split as addObserveRefs.
            if (ioddOctetString(v.length))
                o.add(6,
                      QStringLiteral("<VariableRef variableId=\"PAR_") + QString::number(j) + QStringLiteral("\" />"));
            else if (v.length == 1)
                o.add(6, head + QStringLiteral(" />"));
            else
                o.add(6, head + QStringLiteral(" gradient=") + quoted(ioddGradientText(v.gradient)) +
                             QStringLiteral(" offset=") + quoted(num(v.offset)) + QStringLiteral(" unitCode=") +
                             quoted(num(v.unitCode)) + QStringLiteral(" />"));
        }
        o.add(5, QStringLiteral("</Menu>"));
    }
    if (hasObserve) {
        o.add(5, QStringLiteral("<Menu id=\"M_Observe\">"));
        // Inputs come before outputs, each referenced through its own standard variable id.
        addObserveRefs(o, pr.inputs, QStringLiteral("V_ProcessDataInput"));
        addObserveRefs(o, pr.outputs, QStringLiteral("V_ProcessDataOutput"));
        o.add(5, QStringLiteral("</Menu>"));
    }
    o.add(4, QStringLiteral("</MenuCollection>"));
    const QString identRef = QStringLiteral("<IdentificationMenu menuId=\"M_Ident\"/>");
    const QString parRef = QStringLiteral("<ParameterMenu menuId=\"M_Par\"/>");
    const QString observeRef = QStringLiteral("<ObservationMenu menuId=\"M_Observe\"/>");
    // The observer role gets the identification and parameter menus but never the observation
    // menu.
    o.add(4, QStringLiteral("<ObserverRoleMenuSet>"));
    o.add(5, identRef);
    if (hasPar)
        o.add(5, parRef);
    o.add(4, QStringLiteral("</ObserverRoleMenuSet>"));
    // The maintenance and specialist roles get the same menus: identification, then parameters and
    // observation when present.
    for (const char* role : {"MaintenanceRoleMenuSet", "SpecialistRoleMenuSet"}) {
        o.add(4, QStringLiteral("<") + QLatin1String(role) + QStringLiteral(">"));
        o.add(5, identRef);
        if (hasPar)
            o.add(5, parRef);
        if (hasObserve)
            o.add(5, observeRef);
        o.add(4, QStringLiteral("</") + QLatin1String(role) + QStringLiteral(">"));
    }
    o.add(3, QStringLiteral("</UserInterface>"));
    o.add(2, QStringLiteral("</DeviceFunction>"));
    o.add(1, QStringLiteral("</ProfileBody>"));
    o.add(1, QStringLiteral("<CommNetworkProfile xsi:type=\"IOLinkCommNetworkProfileT\" iolinkRevision=\"V1.1\">"));
    o.add(2, QStringLiteral("<TransportLayers>"));
    // minCycleTime is the value readIoddProject got from minCycleTimeCode; the bitrate is the
    // ParGen text, escaped.
    o.add(3, QStringLiteral("<PhysicalLayer minCycleTime=") + quoted(num(pr.minCycleTime)) +
                 QStringLiteral(" sioSupported=\"true\" bitrate=") + quoted(ioddEscape(pr.bitrate)) +
                 QStringLiteral(" mSequenceCapability=\"41\">"));
    o.add(4, QStringLiteral("<Connection xsi:type=\"M12-4ConnectionT\">"));
    o.add(5, QStringLiteral("<ProductRef productId=") + quoted(Product::HardwareCode) + QStringLiteral("/>"));
    o.add(5, QStringLiteral("<Wire1 function=\"L+\"/>"));
    o.add(5, QStringLiteral("<Wire2 function=\"NC\"/>"));
    o.add(5, QStringLiteral("<Wire3 function=\"L-\"/>"));
    o.add(5, QStringLiteral("<Wire4 function=\"C/Q\"/>"));
    o.add(4, QStringLiteral("</Connection>"));
    o.add(3, QStringLiteral("</PhysicalLayer>"));
    o.add(2, QStringLiteral("</TransportLayers>"));
    o.add(2, QStringLiteral("<Test>"));
    o.add(3, QStringLiteral("<Config1 index=\"241\" testValue=\"0xFE\" />"));
    o.add(3, QStringLiteral(
                 "<Config3 index=\"24\" testValue=\"0x31,0x32,0x33,0x34,0x35,0x36,0x37,0x38,0x39,0x41,0x42,0x43,0x44,"
                 "0x45,0x46\" />"));
    o.add(2, QStringLiteral("</Test>"));
    o.add(1, QStringLiteral("</CommNetworkProfile>"));
    o.add(1, QStringLiteral("<ExternalTextCollection>"));
    o.add(2, QStringLiteral("<PrimaryLanguage xml:lang=\"en\">"));
    o.add(3, QStringLiteral("<Text id=\"TI_VendorText\" value=") + quoted(ioddEscape(web)) + QStringLiteral("/>"));
    o.add(3, QStringLiteral("<Text id=\"TI_VendorUrl\" value=") + quoted(ioddEscape(web)) + QStringLiteral("/>"));
    o.add(3,
          QStringLiteral("<Text id=\"TI_DeviceName\" value=") + quoted(Product::HardwareCode) + QStringLiteral("/>"));
    o.add(3, QStringLiteral("<Text id=\"TI_DeviceFamily\" value=") + quoted(kFamilyText) + QStringLiteral("/>"));
    o.add(3, QStringLiteral("<Text id=\"TN_Product\" value=") + quoted(Product::HardwareCode) + QStringLiteral("/>"));
    o.add(3, QStringLiteral("<Text id=\"TD_Product\" value=") + quoted(kFamilyText) + QStringLiteral("/>"));
    // Texts follow the lists in order, and their ids are indexes within each list, so they line up
    // with the ids written above.
    addTexts(o, pr.variables, QStringLiteral("par"));
    addTexts(o, pr.inputs, QStringLiteral("PDIn"));
    addTexts(o, pr.outputs, QStringLiteral("PDOut"));
    o.add(3, QStringLiteral("<Text id=\"TN_PD_In\" value=\"Process data input\"/>"));
    o.add(3, QStringLiteral("<Text id=\"TN_PD_Out\" value=\"Process data output\"/>"));
    o.add(2, QStringLiteral("</PrimaryLanguage>"));
    o.add(1, QStringLiteral("</ExternalTextCollection>"));
    // crc is inserted unescaped; stampedIodd passes either a one-byte mark, an empty text or a
    // decimal number.
    o.add(1, QStringLiteral("<Stamp crc=") + quoted(crc) +
                 QStringLiteral("><Checker name=\"IODD-Checker V1.1.6\" version=\"V1.1.6.0\"/></Stamp>"));
    o.add(0, QStringLiteral("</IODevice>"));
    return o.bytes();
}

namespace {

// The document with its stamp, composed once: with a mark where the crc
// goes (a control character, which no escaped text can hold), the document
// without the mark is the one the CRC is taken of. Should the mark not be
// found exactly once, the document is composed a second time.
QByteArray stampedIodd(const IoddProject& project, const QDate& date, quint32& crc)
{
    // ioddEscape drops every control character below 0x20 except tab, line feed and carriage
    // return, which it writes as references, so no escaped text can carry this byte.
    const char kMark = '\x01';
    // Composed once with the mark as the crc, so the CRC can be taken and the number put in place
    // without composing again.
    QByteArray document = composeIodd(project, date, QString(QLatin1Char(kMark)));
    const qsizetype at = document.indexOf(kMark);
    // If the mark is missing or appears twice, some unescaped text must have held it. The document
    // is then composed with an empty crc, its CRC taken, and composed again with the number.
    if (at < 0 || document.indexOf(kMark, at + 1) >= 0) {
        crc = ioddCrc(composeIodd(project, date, QString()));
        return composeIodd(project, date, QString::number(crc));
    }
    // Without the mark, the bytes equal the document composed with an empty crc, so their CRC is
    // the one the stamp must hold.
    document.remove(at, 1);
    crc = ioddCrc(document);
    // Written in decimal, as QString::number writes it on the other path, so both paths give the
    // same bytes.
    document.insert(at, QByteArray::number(crc));
    return document;
}

}  // namespace

IoddResult generateIoddFiles(const QString& projectDir, const QString& ioddDir, const QString& archiveDir,
                             const QDate& date)
{
    // Everything is read before anything is written: a broken document or a
    // missing image leaves the folders as they were.
    const IoddProject project =
        readIoddProject(Files::join(projectDir, QStringLiteral("ParGen.xml")),
                        Files::join(projectDir, QStringLiteral("IOLink_Slave.xml")), getDecimalSeparator());
    // Each image keeps its bytes and modification time, so the archive entries carry the files'
    // own times.
    struct Image {
        QString name;
        QByteArray data;
        QDateTime modified;
    };
    QList<Image> images;
    for (const QString& name : kIoddImages) {
        const QString path = Files::join(ioddDir, name);
        images.append({name, Files::readAll(path), QFileInfo(path).lastModified()});
    }

    IoddResult result;
    const QString base = ioddBaseName(date);
    // Both outputs share the dated base name: .xml in the IODD folder and .zip in the archive
    // folder.
    result.ioddFile = Files::join(ioddDir, base + QStringLiteral(".xml"));
    result.archiveFile = Files::join(archiveDir, base + QStringLiteral(".zip"));

    // The stamp holds the CRC of the document as it reads with an empty crc;
    // only the stamped document is written.
    const QByteArray document = stampedIodd(project, date, result.crc);
    // The XML file is replaced whole before the archive is built; the time it was written at
    // becomes its entry's time in the archive.
    Files::writeAtomic(result.ioddFile, document);

    ZipWriter zip(result.archiveFile);
    const QFileInfo written(result.ioddFile);
    // The archive gets the bytes just written, with the written file's name and time.
    zip.addData(written.fileName(), document, written.lastModified());
    for (const Image& img : images)
        zip.addData(img.name, img.data, img.modified);
    zip.commit();
    // result.crc was filled by stampedIodd through its reference argument.
    return result;
}
