/*
 * Reads and writes the program's settings XML in the data folder: the project name, the device
 * address, the language, four on/off flags and the IO-Link window size. read fills the context
 * from the file, using setDefaults when the file is missing or malformed and a default for each
 * missing key. compose builds the same layout from the context, and write stores it with an atomic
 * file write. kFlagKeys ties each flag's XML key to a bool member of Options, so reading, writing
 * and defaulting go over one shared list.
 */
#include "core/settings/Settings.h"

#include "core/AppContext.h"
#include "core/Conversions.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"
#include "platform/xml/XmlDocument.h"

namespace Settings {

namespace {

const QString kDefaultIp = QStringLiteral("192.168.2.205");
const QString kDefaultLanguage = QStringLiteral("English");

// A flag's XML key under lastinternet and the Options member it sets, as a pointer to member; a
// new flag needs only a new row in kFlagKeys.
struct FlagKey {
    const char* name;
    bool Options::*value;
};

constexpr FlagKey kFlagKeys[] = {{"enable_internet", &Options::internetEnabled},
                                 {"enable_update", &Options::updateCheckEnabled},
                                 {"enable_jump_field_tables", &Options::enterJumpsField},
                                 {"Double_Click_Auto_Size", &Options::doubleClickAutoSize}};

// Text of <group><key> under the root; read falls back to a default through value_or when this
// yields nothing.
std::optional<QString> value(pugi::xml_node root, const char* group, const char* key)
{
    return Xml::childText(Xml::child(root, group), key);
}

void setDefaults(AppContext& ctx)
{
    ctx.project.name.clear();
    ctx.options.deviceIpAddress = kDefaultIp;
    ctx.options.language = kDefaultLanguage;
    for (const FlagKey& k : kFlagKeys)
        ctx.options.*k.value = false;
    ctx.options.ioLinkWindowSize = Options::kIoLinkWindowSize;
}

// A window dimension: a positive whole number, else the default.
int dimension(pugi::xml_node root, const char* key, int def)
{
    // A missing key reads as an empty text and so as 0. For example "800" gives 800, while "0" or
    // "-5" give the default.
    const int n = strToIntDef(value(root, "lastwindow", key).value_or(QString()), 0);
    return n > 0 ? n : def;
}

}  // namespace

QString filePath(const Folders& folders)
{
    return Files::join(folders.data, QStringLiteral("Kelvan.xml"));
}

void read(AppContext& ctx)
{
    const QString path = filePath(ctx.folders);
    if (!Files::fileExists(path)) {
        setDefaults(ctx);
        // A missing file also closes any project, not only the name.
        ctx.project.dir.clear();
        return;
    }
    XmlDocument doc;
    try {
        doc.load(path);
    } catch (const FileError&) {
        // Not well-formed: read as missing; the next write replaces it.
        setDefaults(ctx);
        ctx.project.dir.clear();
        return;
    }
    // The first top-level node is the root, whatever it is; an element is
    // needed to find any key, so anything else gives every default.
    const pugi::xml_node root = doc.first().type() == pugi::node_element ? doc.first() : pugi::xml_node();
    ctx.project.name = value(root, "lastproj", "projectname").value_or(QString());
    ctx.options.deviceIpAddress = value(root, "lastipadd", "ipaddress").value_or(kDefaultIp);
    ctx.options.language = value(root, "lastlang", "language").value_or(kDefaultLanguage);
    for (const FlagKey& k : kFlagKeys)
        ctx.options.*k.value = value(root, "lastinternet", k.name) == QStringLiteral("1");
    ctx.options.ioLinkWindowSize = QSize(dimension(root, "IOLinkWindowWidth", Options::kIoLinkWindowSize.width()),
                                         dimension(root, "IOLinkWindowHeight", Options::kIoLinkWindowSize.height()));
}

QByteArray compose(const AppContext& ctx)
{
    XmlDocument doc;
    // Every key is written each time, so a file that lacked keys gets all of them back on the next
    // write.
    pugi::xml_node root = doc.addRoot("Conf_Settings");
    Xml::addTextChild(root.append_child("lastproj"), "projectname", ctx.project.name);
    Xml::addTextChild(root.append_child("lastipadd"), "ipaddress", ctx.options.deviceIpAddress);
    Xml::addTextChild(root.append_child("lastlang"), "language", ctx.options.language);
    pugi::xml_node internet = root.append_child("lastinternet");
    for (const FlagKey& k : kFlagKeys)
        Xml::addTextChild(internet, k.name, ctx.options.*k.value ? QStringLiteral("1") : QStringLiteral("0"));
    pugi::xml_node window = root.append_child("lastwindow");
    Xml::addTextChild(window, "IOLinkWindowWidth", QString::number(ctx.options.ioLinkWindowSize.width()));
    Xml::addTextChild(window, "IOLinkWindowHeight", QString::number(ctx.options.ioLinkWindowSize.height()));
    return doc.toBytes();
}

void write(const AppContext& ctx)
{
    Files::writeAtomic(filePath(ctx.folders), compose(ctx));
}

}  // namespace Settings
