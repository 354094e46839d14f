/*
 * Keeps the program's settings in an XML file beside the executable. Read() fills shared globals
 * (project name, device address, language and four flags). It falls back to a default for each
 * missing key, and to every default when the file is missing or not well-formed. Compose() builds
 * the same groups from the globals, and Write() stores them atomically.
 */
#include "settings/Settings.h"

#include "common/UComon.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"
#include "platform/xml/XmlDocument.h"

namespace Settings {

namespace {

const QString kDefaultIp = QStringLiteral("192.168.2.205");
const QString kDefaultLanguage = QStringLiteral("English");

// Pairs an element name under the lastinternet group with the global flag it sets; the table and
// kFlagCount must agree in length.
struct FlagKey {
    const char* name;
    bool* value;
};

const FlagKey* FlagKeys()
{
    static const FlagKey keys[] = {{"enable_internet", &InternetEnabled},
                                   {"enable_update", &UpdateCheckEnabled},
                                   {"enable_jump_field_tables", &EnterJumpsField},
                                   {"Double_Click_Auto_Size", &DoubleClickAutoSize}};
    return keys;
}
constexpr int kFlagCount = 4;

std::optional<QString> Value(pugi::xml_node root, const char* group, const char* key)
{
    return Xml::ChildText(Xml::Child(root, group), key);
}

void SetDefaults()
{
    ActiveProjectName.clear();
    DeviceIpAddress = kDefaultIp;
    LanguageName = kDefaultLanguage;
    // Every flag defaults to off.
    for (int i = 0; i < kFlagCount; ++i)
        *FlagKeys()[i].value = false;
}

}  // namespace

QString FilePath()
{
    return Files::Join(ExeDir, QStringLiteral("Kelvan.xml"));
}

void Read()
{
    const QString path = FilePath();
    if (!Files::FileExists(path)) {
        SetDefaults();
        ActiveProjectDir.clear();
        return;
    }
    XmlDocument doc;
    try {
        doc.Load(path);
    } catch (const FileError&) {
        // Not well-formed: read as missing; the next write replaces it.
        SetDefaults();
        ActiveProjectDir.clear();
        return;
    }
    // The first top-level node is the root, whatever it is; an element is
    // needed to find any key, so anything else gives every default.
    const pugi::xml_node root = doc.First().type() == pugi::node_element ? doc.First() : pugi::xml_node();
    ActiveProjectName = Value(root, "lastproj", "projectname").value_or(QString());
    DeviceIpAddress = Value(root, "lastipadd", "ipaddress").value_or(kDefaultIp);
    LanguageName = Value(root, "lastlang", "language").value_or(kDefaultLanguage);
    // Only the exact text "1" turns a flag on; a missing key or any other text leaves it off.
    for (int i = 0; i < kFlagCount; ++i)
        *FlagKeys()[i].value = Value(root, "lastinternet", FlagKeys()[i].name) == QStringLiteral("1");
}

QByteArray Compose()
{
    XmlDocument doc;
    pugi::xml_node root = doc.AddRoot("Conf_Settings");
    Xml::AddTextChild(root.append_child("lastproj"), "projectname", ActiveProjectName);
    Xml::AddTextChild(root.append_child("lastipadd"), "ipaddress", DeviceIpAddress);
    Xml::AddTextChild(root.append_child("lastlang"), "language", LanguageName);
    pugi::xml_node internet = root.append_child("lastinternet");
    // Flags are written as "1" or "0", which Read() parses back unchanged.
    for (int i = 0; i < kFlagCount; ++i)
        Xml::AddTextChild(internet, FlagKeys()[i].name,
                          *FlagKeys()[i].value ? QStringLiteral("1") : QStringLiteral("0"));
    return doc.ToBytes();
}

void Write()
{
    Files::WriteAtomic(FilePath(), Compose());
}

}  // namespace Settings
