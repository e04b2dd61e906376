/*
 * Finds where the pieces of an .xlsx package are by following its relationship parts. The
 * package's root relationships name the workbook part. The workbook's own relationships give the
 * styles, shared strings and calculation chain parts and the part behind each tab. Each part is
 * parsed whole with pugixml, and elements and attributes are matched by local name, so any
 * namespace prefix is accepted. ReadXlsxLayout then reads the tab list, the active tab and the
 * date system from the workbook element.
 */
#include "account/workbook/XlsxLayout.h"

#include <pugixml.hpp>

#include <map>

namespace workbook {

namespace {

std::string_view Local(const char* name) { return xml::LocalPart(name); }

// A null node in gives a null node out, so calls chain: Child(Child(book, "sheets"), "sheet") is
// null when either element is missing, and Attr on it gives nullptr.
pugi::xml_node Child(pugi::xml_node node, std::string_view local) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && Local(c.name()) == local) return c;
    return {};
}

const char* Attr(pugi::xml_node node, std::string_view local) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (Local(a.name()) == local) return a.value();
    return nullptr;
}

bool Parse(const ZipPackage& package, const std::string& part, pugi::xml_document* doc,
           QString* error) {
    std::string text;
    if (!package.Read(part, &text, error)) return false;
    const pugi::xml_parse_result parsed = doc->load_buffer(text.data(), text.size());
    if (!parsed) {
        // With a null error the failure is silent; ReadRelationships passes nullptr.
        if (error)
            *error =
                QStringLiteral("часть %1: %2")
                    .arg(QString::fromStdString(part), QString::fromUtf8(parsed.description()));
        return false;
    }
    return true;
}

// The relationships part of `part`: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
std::string RelsOf(const std::string& part) {
    const auto slash = part.rfind('/');
    // A part at the package root, "workbook.xml", gets "_rels/workbook.xml.rels".
    if (slash == std::string::npos) return "_rels/" + part + ".rels";
    return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

struct Relationship {
    std::string type;  // the last segment of the type URI: "worksheet", "styles"...
    std::string target;
};

// Relationships of `source` by Id; external targets are left out. A missing part gives none.
std::map<std::string, Relationship> ReadRelationships(const ZipPackage& package,
                                                      const std::string& source) {
    std::map<std::string, Relationship> rels;
    // An empty source stands for the package itself, whose relationships are at the root.
    const std::string relsPart = source.empty() ? "_rels/.rels" : RelsOf(source);
    pugi::xml_document doc;
    // A missing or malformed relationships part is not an error; it just yields no relationships.
    if (package.Find(relsPart) < 0 || !Parse(package, relsPart, &doc, nullptr)) return rels;
    for (pugi::xml_node r = doc.first_child().first_child(); r; r = r.next_sibling()) {
        if (r.type() != pugi::node_element || Local(r.name()) != "Relationship") continue;
        const char* mode = Attr(r, "TargetMode");
        if (mode && std::string_view(mode) == "External") continue;
        const char* id = Attr(r, "Id");
        const char* type = Attr(r, "Type");
        const char* target = Attr(r, "Target");
        if (!id || !type || !target) continue;
        std::string t = type;
        const auto slash = t.rfind('/');
        // Only the last segment of the type URI is kept, so ".../relationships/worksheet" gives
        // "worksheet".
        if (slash != std::string::npos) t = t.substr(slash + 1);
        rels[id] = {t, ResolvePartName(source, target)};
    }
    return rels;
}

}  // namespace

bool ReadXlsxLayout(const ZipPackage& package, XlsxLayout* out, QString* error) {
    *out = XlsxLayout{};
    // The map iterates by Id, so with several officeDocument relationships the last Id wins.
    for (const auto& [id, rel] : ReadRelationships(package, std::string())) {
        if (rel.type == "officeDocument") out->workbookPart = rel.target;
    }
    // A missing or dangling relationship falls back to the usual workbook part name.
    if (out->workbookPart.empty() || package.Find(out->workbookPart) < 0)
        out->workbookPart = "xl/workbook.xml";
    pugi::xml_document doc;
    if (!Parse(package, out->workbookPart, &doc, error)) return false;
    const pugi::xml_node book = doc.document_element();
    if (Local(book.name()) != "workbook") {
        if (error) *error = QStringLiteral("нет описания книги");
        return false;
    }

    const auto rels = ReadRelationships(package, out->workbookPart);
    for (const auto& [id, rel] : rels) {
        if (rel.type == "styles") out->stylesPart = rel.target;
        if (rel.type == "sharedStrings") out->sharedStringsPart = rel.target;
        if (rel.type == "calcChain") out->calcChainPart = rel.target;
    }
    for (pugi::xml_node s = Child(Child(book, "sheets"), "sheet"); s; s = s.next_sibling()) {
        if (s.type() != pugi::node_element || Local(s.name()) != "sheet") continue;
        XlsxTab tab;
        const char* name = Attr(s, "name");
        tab.name = QString::fromUtf8(name ? name : "");
        const char* id = Attr(s, "id");
        // The tab's relationship comes from its id attribute in any namespace. A tab without one,
        // or naming no relationship, stays in the list marked as not a worksheet. Readers then
        // skip it while tab indexes stay aligned with activeTab.
        const auto rel = id ? rels.find(id) : rels.end();
        if (rel != rels.end()) {
            tab.part = rel->second.target;
            tab.worksheet = rel->second.type == "worksheet";
        } else {
            tab.worksheet = false;
        }
        out->tabs.push_back(std::move(tab));
    }
    if (const char* active = Attr(Child(Child(book, "bookViews"), "workbookView"), "activeTab")) {
        const int tab = std::atoi(active);
        // An active tab that is out of range leaves tab 0.
        if (tab >= 0 && tab < static_cast<int>(out->tabs.size())) out->activeTab = tab;
    }
    if (const char* d = Attr(Child(book, "workbookPr"), "date1904"))
        out->date1904 = std::string_view(d) == "1" || std::string_view(d) == "true";
    return true;
}

}  // namespace workbook
