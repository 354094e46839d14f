// Writes the table of the IO-Link standard units, taken from the unit
// definitions file, as C++ initialisers: {code, "abbreviation", "name"},
// the texts as UTF-8 with every byte outside plain ASCII escaped.
// Usage: unit_table_gen DEFINITIONS.xml OUTPUT.inc
#include <pugixml.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string literal(const std::string& text)
{
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\' || c == '?') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);  // octal: never runs into the next character
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: unit_table_gen DEFINITIONS.xml OUTPUT.inc\n");
        return 2;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(argv[1]);
    if (!parsed) {
        std::fprintf(stderr, "%s: %s\n", argv[1], parsed.description());
        return 1;
    }
    const pugi::xml_node root = doc.document_element();
    std::map<std::string, std::string> names;
    for (const pugi::xml_node text : root.child("ExternalTextCollection").child("PrimaryLanguage").children("Text"))
        names[text.attribute("id").value()] = text.attribute("value").value();

    std::ostringstream out;
    out << "// Generated from " << argv[1] << " by unit_table_gen. Do not edit.\n";
    int count = 0;
    for (const pugi::xml_node unit : root.child("UnitCollection").children("Unit")) {
        const std::string id = unit.attribute("textId").value();
        const auto name = names.find(id);
        if (name == names.end()) {
            std::fprintf(stderr, "%s: unit %s names the missing text %s\n", argv[1], unit.attribute("code").value(),
                         id.c_str());
            return 1;
        }
        out << "{" << unit.attribute("code").as_int() << ", " << literal(unit.attribute("abbr").value()) << ", "
            << literal(name->second) << "},\n";
        ++count;
    }
    if (count == 0) {
        std::fprintf(stderr, "%s: no units\n", argv[1]);
        return 1;
    }
    std::ofstream file(argv[2], std::ios::binary);
    file << out.str();
    return file.good() ? 0 : 1;
}
