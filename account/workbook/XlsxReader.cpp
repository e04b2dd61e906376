// The .xlsx side of the reader: the layout and styles are read whole with pugixml; each sheet's
// cells and then the shared strings they use are pulled as streams, so a preview of ten rows
// inflates little more than ten rows whatever the size of the sheet.
#include <pugixml.hpp>

#include <QDateTime>

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "account/workbook/ReaderParts.h"
#include "account/workbook/XlsxLayout.h"
#include "model/DateTime.h"

namespace workbook {

namespace {

// These are the row and column counts of an .xlsx sheet; references past them are rejected.
constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;

std::string_view Local(const char* name) { return xml::LocalPart(name); }

const char* Attr(pugi::xml_node node, std::string_view local) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (Local(a.name()) == local) return a.value();
    return nullptr;
}

// The shape of every cell format (the index a cell's "s" names).
std::vector<NumberShape> ReadCellShapes(const ZipPackage& package, const std::string& part) {
    std::vector<NumberShape> shapes;
    std::string text;
    if (part.empty() || !package.Read(part, &text, nullptr)) return shapes;
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) return shapes;
    std::map<int, NumberShape> custom;
    for (pugi::xml_node n = doc.document_element().first_child(); n; n = n.next_sibling()) {
        if (Local(n.name()) == "numFmts") {
            for (pugi::xml_node f = n.first_child(); f; f = f.next_sibling()) {
                const char* id = Attr(f, "numFmtId");
                const char* code = Attr(f, "formatCode");
                if (id && code) custom[std::atoi(id)] = ShapeOfFormatCode(code);
            }
        } else if (Local(n.name()) == "cellXfs") {
            for (pugi::xml_node xf = n.first_child(); xf; xf = xf.next_sibling()) {
                if (xf.type() != pugi::node_element) continue;
                const char* idText = Attr(xf, "numFmtId");
                const int id = idText ? std::atoi(idText) : 0;
                const auto c = custom.find(id);
                shapes.push_back(c != custom.end() ? c->second : ShapeOfBuiltinFormat(id));
            }
        }
    }
    return shapes;
}

bool ParseInt(std::string_view s, int* out) {
    // The whole text must be the number: "12" parses, while "12a", "" and " 12" do not.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ParseDouble(std::string_view s, double* out) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '+')) s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && end == s.data() + s.size();
}

// "AB12" -> column 27 (from 0) and row 11; false for anything else. Either part may be absent
// in the rows' own references; a cell reference needs the letters.
bool ParseCellRef(std::string_view ref, int* column, int* row) {
    std::size_t i = 0;
    int c = 0;
    // At most three letters are read, case ignored. "AB" gives 1*26 + 2 = 28, so column 27;
    // anything past XFD (16384) fails.
    while (i < ref.size() && i < 3 &&
           ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
        c = c * 26 + ((ref[i] | 0x20) - 'a' + 1);
        ++i;
    }
    if (i == 0 || c > kMaxColumn) return false;
    *column = c - 1;
    int r = 0;
    // A reference without digits leaves the row at -1; digits must make a whole number from 1 to
    // kMaxRow.
    if (i < ref.size() && (!ParseInt(ref.substr(i), &r) || r < 1 || r > kMaxRow)) return false;
    *row = r - 1;
    return true;
}

// An ISO 8601 date-time of a "d" cell: "2014-12-31", "2014-12-31T18:05:00", "18:05:00".
bool ParseIsoDate(const std::string& text, double* serial) {
    const QString s = QString::fromStdString(text);
    // Tried in turn: a full date-time, a date alone at midnight, then a time alone. A time alone
    // gives only the fraction of a day (18:05:00 is about 0.7535).
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0));
    if (!dt.isValid()) {
        const QTime t = QTime::fromString(s, Qt::ISODateWithMs);
        if (!t.isValid()) return false;
        *serial = datetime::EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
        return true;
    }
    *serial = datetime::FromQDateTime(dt);
    return true;
}

// Marks where a shared-string cell was placed, as indexes into out->sheets, its rows and their
// cells, with the string item it names.
struct SharedRef {
    std::size_t sheet;
    int row;
    int column;
    int index;
};

// Streams one sheet's cells into a SheetContent. Read keeps the current cell's state in the
// members below as <c> and its children go by, and Finish turns it into a Cell at </c>. The limits
// and shapes are held by reference, so both must outlive the object.
class SheetPull {
public:
    SheetPull(const ReadLimits& limits, const std::vector<NumberShape>& shapes, bool date1904)
        : limits_(limits), shapes_(shapes), date1904_(date1904) {}

    bool Read(xml::ChunkSource source, std::size_t sheetIndex, SheetContent* sheet,
              std::vector<SharedRef>* shared, QString* error);

private:
    void Finish(std::size_t sheetIndex, SheetContent* sheet, std::vector<SharedRef>* shared);

    const ReadLimits& limits_;
    const std::vector<NumberShape>& shapes_;
    bool date1904_;

    // The cell being read.
    int row_ = -1;
    int column_ = -1;
    std::string type_;
    int style_ = 0;
    std::string value_;
    std::string inline_;
};

bool SheetPull::Read(xml::ChunkSource source, std::size_t sheetIndex, SheetContent* sheet,
                     std::vector<SharedRef>* shared, QString* error) {
    xml::PullReader reader(std::move(source));
    // Flags for being inside sheetData, a cell, its value, its inline string and a text run;
    // phonetic counts open rPh elements, whose readings stay out of the inline text.
    bool inData = false, inCell = false, inValue = false, inInline = false, inT = false;
    int phonetic = 0;
    for (;;) {
        const auto token = reader.Next();
        if (token == xml::PullReader::Token::Error) {
            *error = QString::fromStdString(reader.Error());
            return false;
        }
        if (token == xml::PullReader::Token::End) return true;
        if (token == xml::PullReader::Token::Text) {
            // Text can arrive in several pieces, so it is appended.
            if (inValue) value_ += reader.Text();
            if (inT && inInline && phonetic == 0) inline_ += reader.Text();
            continue;
        }
        const std::string_view name = reader.LocalName();
        if (token == xml::PullReader::Token::StartElement) {
            if (name == "sheetData") {
                inData = true;
            } else if (!inData) {
                continue;
            } else if (name == "row") {
                // A row without "r" follows the previous one: after row 4 (from 0) comes row 5,
                // and a first such row is row 0.
                int r = row_ + 1;
                if (const std::string* at = reader.Attribute("r")) {
                    if (!ParseInt(*at, &r) || r < 1 || r > kMaxRow) {
                        *error = QStringLiteral("неверный номер строки «%1»")
                                     .arg(QString::fromStdString(*at));
                        return false;
                    }
                    --r;
                }
                if (r >= kMaxRow) return true;
                // Returning here leaves the rest of the part uninflated, which keeps a preview
                // small.
                if (limits_.maxRows >= 0 && r >= limits_.maxRows) {
                    sheet->complete = false;
                    return true;
                }
                row_ = r;
                column_ = -1;
            } else if (name == "c") {
                inCell = true;
                // Only the column of a cell reference is used; the row stays the enclosing row's.
                // A cell without "r" takes the column after the previous one, and column_ is reset
                // to -1 at each row, so the first such cell is column 0.
                int c = column_ + 1, r = row_;
                if (const std::string* at = reader.Attribute("r")) {
                    if (!ParseCellRef(*at, &c, &r)) {
                        *error = QStringLiteral("неверная ссылка на ячейку «%1»")
                                     .arg(QString::fromStdString(*at));
                        return false;
                    }
                }
                if (row_ < 0) row_ = 0;  // a cell outside any row element
                column_ = c;
                const std::string* t = reader.Attribute("t");
                // No "t" means a number; a missing or bad "s" means style 0.
                type_ = t ? *t : std::string("n");
                const std::string* s = reader.Attribute("s");
                if (!s || !ParseInt(*s, &style_)) style_ = 0;
                value_.clear();
                inline_.clear();
            } else if (inCell && name == "v") {
                inValue = true;
            } else if (inCell && name == "is") {
                inInline = true;
            } else if (inInline && name == "rPh") {
                ++phonetic;
            } else if (inInline && name == "t") {
                inT = true;
            }
        } else {  // EndElement
            // Whatever follows sheetData in the part is never read.
            if (name == "sheetData") return true;
            if (name == "v") inValue = false;
            if (name == "t") inT = false;
            if (name == "rPh" && phonetic > 0) --phonetic;
            if (name == "is") inInline = false;
            // inCell ignores a closing c that never opened.
            if (name == "c" && inCell) {
                inCell = false;
                Finish(sheetIndex, sheet, shared);
            }
        }
    }
}

void SheetPull::Finish(std::size_t sheetIndex, SheetContent* sheet,
                       std::vector<SharedRef>* shared) {
    // Cells past the column limit are dropped without marking the sheet incomplete. A cell with
    // nothing to show is not stored, so it does not lengthen its row.
    if (column_ >= kMaxColumn || (limits_.maxColumns >= 0 && column_ >= limits_.maxColumns)) return;
    Cell cell;
    if (type_ == "s") {
        int index;
        // A negative or unparsable index drops the cell. Otherwise its place is recorded for
        // ResolveShared, and if the string never comes, the cell is trimmed there as empty.
        if (!ParseInt(value_, &index) || index < 0) return;
        shared->push_back({sheetIndex, row_, column_, index});
        cell.kind = Cell::Kind::Text;  // its text comes with the shared strings
    } else if (type_ == "inlineStr") {
        if (inline_.empty()) return;
        cell.kind = Cell::Kind::Text;
        cell.text = QString::fromStdString(inline_);
    } else if (type_ == "str") {
        if (value_.empty()) return;
        cell.kind = Cell::Kind::Text;
        cell.text = QString::fromStdString(value_);
    } else if (type_ == "b") {
        if (value_.empty()) return;
        cell.kind = Cell::Kind::Boolean;
        // Any value but "0" counts as true.
        cell.number = value_ == "0" ? 0 : 1;
        cell.text = cell.number ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
    } else if (type_ == "e") {
        if (value_.empty()) return;
        cell.kind = Cell::Kind::Error;
        cell.text = QString::fromStdString(value_);
    } else if (type_ == "d") {
        double serial;
        if (!ParseIsoDate(value_, &serial)) {
            if (value_.empty()) return;
            cell.kind = Cell::Kind::Text;
            cell.text = QString::fromStdString(value_);
        } else {
            // A value below one day has no date part, so it shows as a time.
            cell = NumberCell(serial, serial < 1 ? NumberShape::Time : NumberShape::Date);
        }
    } else {
        double v;
        // Anything that is not a number, including an empty value, leaves no cell.
        if (!ParseDouble(value_, &v)) return;
        const NumberShape shape = style_ >= 0 && static_cast<std::size_t>(style_) < shapes_.size()
                                      ? shapes_[style_]
                                      : NumberShape::General;
        // Under the 1904 date system a formatted number counts days from 1.1.1904. Adding 1462,
        // the days between the two epochs, gives the count from 30.12.1899 that Cell::number
        // holds.
        if (shape != NumberShape::General && date1904_) v += 1462;
        cell = NumberCell(v, shape);
    }
    // Skipped rows become empty vectors and skipped cells become Empty cells; a later cell at the
    // same place overwrites the earlier one.
    if (static_cast<int>(sheet->rows.size()) <= row_) sheet->rows.resize(row_ + 1);
    auto& cells = sheet->rows[row_];
    if (static_cast<int>(cells.size()) <= column_) cells.resize(column_ + 1);
    cells[column_] = std::move(cell);
}

// The shared strings the cells name, pulled up to the highest index asked for. Only those
// strings are decoded: a preview whose last sheet names the last of a million strings walks the
// part once without holding the others.
bool ResolveShared(const ZipPackage& package, const std::string& part, std::vector<SharedRef> refs,
                   WorkbookContent* out, QString* error) {
    if (refs.empty()) return true;
    // Sorted by index, the references can all be served in one forward pass over the items.
    std::sort(refs.begin(), refs.end(),
              [](const SharedRef& a, const SharedRef& b) { return a.index < b.index; });
    // Without a shared strings part, every shared-string cell stays empty and is trimmed below.
    if (!part.empty()) {
        xml::ChunkSource source = package.Stream(part, error);
        if (!source) return false;
        xml::PullReader reader(std::move(source));
        auto next = refs.begin();  // the first cell whose string is still to come
        int index = 0;             // of the item being read
        std::string current;
        bool inItem = false, inT = false;
        int phonetic = 0;
        // The loop ends as soon as the last wanted index is served. Example: indexes {2, 2, 5}
        // skip items 0 and 1, give item 2's text to both cells, skip 3 and 4, and stop after 5.
        while (next != refs.end()) {
            const auto token = reader.Next();
            if (token == xml::PullReader::Token::Error) {
                *error = QString::fromStdString(reader.Error());
                return false;
            }
            // A part that ends early leaves the remaining cells with empty text, trimmed below.
            if (token == xml::PullReader::Token::End) break;
            if (token == xml::PullReader::Token::Text) {
                // Only the wanted item's text is collected, without phonetic readings.
                if (inItem && inT && phonetic == 0 && next->index == index)
                    current += reader.Text();
                continue;
            }
            const std::string_view name = reader.LocalName();
            const bool start = token == xml::PullReader::Token::StartElement;
            // current is cleared at both ends of an item, so text outside items never joins a
            // string.
            if (name == "si") {
                if (!start) {
                    if (next->index == index) {
                        const QString text = QString::fromStdString(current);
                        for (; next != refs.end() && next->index == index; ++next)
                            out->sheets[next->sheet].rows[next->row][next->column].text = text;
                    }
                    ++index;
                }
                current.clear();
                inItem = start;
            } else if (name == "rPh") {
                phonetic += start ? 1 : (phonetic > 0 ? -1 : 0);
            } else if (name == "t") {
                inT = start;
            }
        }
    }
    // A shared string may be empty: such cells are empty cells, so trim what they leave.
    for (SheetContent& sheet : out->sheets) {
        for (auto& row : sheet.rows) {
            while (!row.empty() && row.back().text.isEmpty()) row.pop_back();
            for (Cell& c : row)
                if (c.kind == Cell::Kind::Text && c.text.isEmpty()) c.kind = Cell::Kind::Empty;
        }
        while (!sheet.rows.empty() && sheet.rows.back().empty()) sheet.rows.pop_back();
    }
    return true;
}

}  // namespace

// The layout is read first, then every selected worksheet in tab order, then one pass over the
// shared strings for all of them. *out is reset only once the layout reads, and is left partly
// filled by a later failure.
bool ReadXlsxPackage(const ZipPackage& package, const ReadLimits& limits, WorkbookContent* out,
                     QString* error) {
    XlsxLayout layout;
    if (!ReadXlsxLayout(package, &layout, error)) return false;
    *out = WorkbookContent{};
    out->kind = FileKind::Xlsx;
    std::vector<std::string> parts;
    for (std::size_t t = 0; t < layout.tabs.size(); ++t) {
        const XlsxTab& tab = layout.tabs[t];
        if (!tab.worksheet) continue;
        // activeSheet counts worksheets only: tabs [chart, "A", "B"] with tab 2 active give 1, and
        // an active non-worksheet tab leaves -1.
        if (static_cast<int>(t) == layout.activeTab)
            out->activeSheet = static_cast<int>(out->sheets.size());
        SheetContent sheet;
        sheet.name = tab.name;
        out->sheets.push_back(std::move(sheet));
        parts.push_back(tab.part);
    }
    // Styles are read once and shared by every sheet.
    const std::vector<NumberShape> shapes = ReadCellShapes(package, layout.stylesPart);
    std::vector<SharedRef> shared;
    for (std::size_t s = 0; s < out->sheets.size(); ++s) {
        const int only = limits.onlySheet == kActiveOnly ? out->activeSheet : limits.onlySheet;
        if (only != -1 && only != static_cast<int>(s)) continue;
        QString reason;
        xml::ChunkSource source = package.Stream(parts[s], &reason);
        SheetPull pull(limits, shapes, layout.date1904);
        // A part that cannot be opened and one that fails to parse both end the read, with the
        // reason prefixed by the sheet's name.
        if (!source || !pull.Read(std::move(source), s, &out->sheets[s], &shared, &reason)) {
            *error = QStringLiteral("лист «%1»: %2").arg(out->sheets[s].name, reason);
            return false;
        }
    }
    return ResolveShared(package, layout.sharedStringsPart, std::move(shared), out, error);
}

}  // namespace workbook
