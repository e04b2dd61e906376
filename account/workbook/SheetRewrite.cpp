/*
 * Writes a table of text rows into the active worksheet of an .xlsx package. The workbook layout
 * gives the sheet's part, which is streamed through SheetRewriter: the new rows go at the top of
 * sheetData, the old content either moves down or is left out, and the dimension is rewritten. The
 * calculation chain is removed from the package along with its content type and relationship. A
 * new archive is built in a temporary file from the rewritten parts and the other entries of the
 * old one, and only then renamed over the original.
 */
#include "account/workbook/SheetRewrite.h"

#include <zip.h>
#include <pugixml.hpp>

#include <QFile>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "account/workbook/RowShift.h"
#include "account/workbook/Workbook.h"
#include "account/workbook/XlsxLayout.h"
#include "account/workbook/XmlPull.h"
#include "account/workbook/ZipPackage.h"

namespace workbook {

namespace {

using Token = xml::PullReader::Token;

// Part names match ignoring letter case, using Qt's Unicode case comparison rather than an ASCII
// one.
bool Same(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// Text for a cell's <t>: characters XML cannot carry become "_xHHHH_", and a literal
// "_xHHHH_" is protected as "_x005F_xHHHH_", the package format's escape.
std::string CellTextXml(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Tab, line feed and carriage return are the only characters below 0x20 that XML allows,
        // so they pass through.
        const bool control = c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        // A surrogate is invalid unless it is a high one followed by a low one; 0xFFFE and 0xFFFF
        // are not XML characters either.
        const bool invalid = c.unicode() == 0xFFFE || c.unicode() == 0xFFFF ||
                             (c.isSurrogate() && !(c.isHighSurrogate() && i + 1 < text.size() &&
                                                   text[i + 1].isLowSurrogate()));
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            s += c;
            s += text[++i];
            continue;
        }
        if (control || invalid) {
            // U+0001 gives "_x0001_": upper-casing the whole string turns the "x" into "X", and
            // the replace turns it back.
            s += QStringLiteral("_x%1_")
                     .arg(c.unicode(), 4, 16, QLatin1Char('0'))
                     .toUpper()
                     .replace(u'X', u'x');
            continue;
        }
        // Text that already reads like an escape, such as "_x0041_", gets "_x005F" before its
        // underscore, so a reader yields those seven characters rather than "A".
        if (c == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool hex = true;
            for (int k = 2; k < 6; ++k) hex = hex && isxdigit(text[i + k].toLatin1());
            if (hex) s += QStringLiteral("_x005F");
        }
        s += c;
    }
    // XML markup characters are escaped after the UTF-8 conversion.
    return xml::Escape(s.toStdString());
}

// Rebuilds a start tag under its original qualified name with `attrs` in their given order,
// keeping a self-closing tag self-closing; used wherever an attribute value may have changed.
std::string StartTag(const xml::PullReader& r,
                     const std::vector<std::pair<std::string, std::string>>& attrs) {
    std::string s = "<";
    s += r.QualifiedName();
    for (const auto& [name, value] : attrs) {
        s += ' ';
        s += name;
        s += "=\"";
        s += xml::Escape(value, true);
        s += '"';
    }
    s += r.SelfClosing() ? "/>" : ">";
    return s;
}

// Sets (or adds first) the attribute whose local name is `local`.
void SetAttr(std::vector<std::pair<std::string, std::string>>* attrs, std::string_view local,
             const std::string& value) {
    // Matching by local name finds "r" whatever prefix it carries; an absent attribute is inserted
    // at the front under its bare local name.
    for (auto& [name, v] : *attrs) {
        if (xml::LocalPart(name) == local) {
            v = value;
            return;
        }
    }
    attrs->insert(attrs->begin(), {std::string(local), value});
}

// A 0-based column from the letters after an optional "$": "B7" gives 1, "$AA3" gives 26, and no
// letters gives -1.
int ColumnOf(std::string_view ref) {
    int c = 0;
    std::size_t i = 0;
    if (i < ref.size() && ref[i] == '$') ++i;
    for (; i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'));
         ++i)
        c = c * 26 + ((ref[i] | 0x20) - 'a' + 1);
    return c - 1;
}

// One pass over a sheet's XML that builds the new text in out_. The new rows are written at the
// opening of sheetData; with Placement::OnTop the old rows, cells, formulas and outside references
// move down by the count of new rows, and with any other placement the old content of sheetData is
// left out. It holds references to the rows and the progress callback, so both must outlive Run.
class SheetRewriter {
public:
    SheetRewriter(const std::vector<QStringList>& rows, Placement placement, std::string sheetName,
                  const RowProgress& progress)
        : rows_(rows), placement_(placement), sheet_(std::move(sheetName)), progress_(progress) {}

    bool Run(xml::ChunkSource source, std::string* out, QString* error);

private:
    void WriteNewRows(const std::string& prefix);
    bool OldDataStart(const xml::PullReader& r, QString* error);
    void OutsideStart(const xml::PullReader& r);

    const std::vector<QStringList>& rows_;
    Placement placement_;
    std::string sheet_;
    const RowProgress& progress_;

    std::string out_;
    int newColumns_ = 0;  // columns the new rows use
    int oldLastRow_ = 0;  // 1-based, after the move
    // 0-based column of the rightmost old cell, -1 when there is none.
    int oldLastColumn_ = -1;
    // Number of the last row read, so a row without an "r" attribute takes the next one.
    int implicitRow_ = 0;
    // Set between <rowBreaks> and its end, so only row breaks have their ids moved, not column
    // breaks.
    bool inRowBreaks_ = false;
    std::string formulaElement_;  // the element whose text is a formula being read, if any
    // The formula text being read, collected until its end tag so it is shifted as a whole.
    std::string formula_;
};

// Rows are numbered from 1 and written with the sheet's own prefix `p` (such as "x:" or empty) so
// they fit the sheet's namespaces. Every row gets a <row>, even one with only empty strings, but
// empty strings get no cell. Each cell is an inline string, with xml:space="preserve" when it
// starts or ends with white space so that space is kept; progress is reported after each row.
void SheetRewriter::WriteNewRows(const std::string& p) {
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const std::string number = std::to_string(r + 1);
        out_ += "<" + p + "row r=\"" + number + "\">";
        const QStringList& cells = rows_[r];
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (cells[c].isEmpty()) continue;
            newColumns_ = std::max(newColumns_, static_cast<int>(c) + 1);
            out_ += "<" + p + "c r=\"" + ColumnLetters(static_cast<int>(c)) + number +
                    "\" t=\"inlineStr\"><" + p + "is><" + p + "t";
            const QString& text = cells[c];
            if (text.front().isSpace() || text.back().isSpace()) out_ += " xml:space=\"preserve\"";
            out_ += ">" + CellTextXml(text) + "</" + p + "t></" + p + "is></" + p + "c>";
        }
        out_ += "</" + p + "row>";
        if (progress_) progress_(static_cast<int>(r) + 1);
    }
}

// Handles a start tag inside sheetData in OnTop mode; `shift` is the count of new rows, already
// checked in Run to fit in an int.
bool SheetRewriter::OldDataStart(const xml::PullReader& r, QString* error) {
    const int shift = static_cast<int>(rows_.size());
    const std::string_view name = r.LocalName();
    auto attrs = r.Attributes();
    if (name == "row") {
        // A row without "r" follows the previous one; a non-numeric "r" parses as 0 and is
        // rejected.
        int number = implicitRow_ + 1;
        if (const std::string* at = r.Attribute("r")) number = std::atoi(at->c_str());
        if (number < 1 || number > kSheetRows) {
            *error = QStringLiteral("неверный номер строки листа");
            return false;
        }
        implicitRow_ = number;
        // With 3 new rows an old row 1048574 would land on 1048577, past the last row, so the
        // write fails rather than drop that row.
        if (number + shift > kSheetRows) {
            *error = QStringLiteral("лист заполнен до последней строки: новым строкам нет места");
            return false;
        }
        oldLastRow_ = std::max(oldLastRow_, number + shift);
        SetAttr(&attrs, "r", std::to_string(number + shift));
        out_ += StartTag(r, attrs);
    } else if (name == "c") {
        if (const std::string* at = r.Attribute("r")) {
            const auto moved = ShiftRange(*at, shift);
            if (!moved) {
                *error = QStringLiteral("неверная ссылка на ячейку «%1»")
                             .arg(QString::fromStdString(*at));
                return false;
            }
            // The column is taken from the old reference, as shifting changes only the row.
            oldLastColumn_ = std::max(oldLastColumn_, ColumnOf(*at));
            SetAttr(&attrs, "r", *moved);
        }
        out_ += StartTag(r, attrs);
    } else if (name == "f") {
        // The formula's "ref" range moves with its cells; when it cannot be shifted it is kept as
        // written.
        if (const std::string* at = r.Attribute("ref")) {
            if (const auto moved = ShiftRange(*at, shift)) SetAttr(&attrs, "ref", *moved);
        }
        out_ += StartTag(r, attrs);
        // A self-closing <f/> has no text, so no formula is collected.
        if (!r.SelfClosing()) {
            formulaElement_ = "f";
            formula_.clear();
        }
    } else {
        // Any other element, such as a value, goes out byte for byte.
        out_ += r.Raw();
    }
    return true;
}

// Elements outside the cells that name cells of the sheet follow its content down.
void SheetRewriter::OutsideStart(const xml::PullReader& r) {
    const int shift = static_cast<int>(rows_.size());
    const std::string_view name = r.LocalName();
    if (name == "rowBreaks") inRowBreaks_ = !r.SelfClosing();
    // These elements hold formulas as text: the start tag goes out unchanged and the text is
    // collected, then shifted at the end tag in Run.
    if (name == "formula" || name == "formula1" || name == "formula2") {
        out_ += r.Raw();
        if (!r.SelfClosing()) {
            formulaElement_ = std::string(name);
            formula_.clear();
        }
        return;
    }
    struct Moved {
        const char* element;
        const char* attribute;
        bool list;
    };
    // Element and attribute pairs that hold one reference to the sheet, or with `list` a
    // space-separated list of them; when the shift gives nullopt the attribute keeps its old
    // value.
    static const Moved kMoved[] = {
        {"mergeCell", "ref", false},       {"hyperlink", "ref", false},
        {"autoFilter", "ref", false},      {"conditionalFormatting", "sqref", true},
        {"dataValidation", "sqref", true}, {"selection", "activeCell", false},
        {"selection", "sqref", true},      {"pane", "topLeftCell", false},
        {"ignoredError", "sqref", true},   {"protectedRange", "sqref", true},
    };
    auto attrs = r.Attributes();
    bool changed = false;
    // There is no break after a match: "selection" has two entries, activeCell and sqref, and both
    // must move.
    for (const Moved& m : kMoved) {
        if (name != m.element) continue;
        if (const std::string* at = r.Attribute(m.attribute)) {
            const auto moved = m.list ? ShiftRangeList(*at, shift) : ShiftRange(*at, shift);
            if (moved) {
                SetAttr(&attrs, m.attribute, *moved);
                changed = true;
            }
        }
    }
    // A break's id is a row number, so with 2 new rows id 10 becomes 12; an id that would reach
    // the last row is left as it was.
    if (name == "brk" && inRowBreaks_) {
        if (const std::string* at = r.Attribute("id")) {
            const int row = std::atoi(at->c_str()) + shift;
            if (row < kSheetRows) {
                SetAttr(&attrs, "id", std::to_string(row));
                changed = true;
            }
        }
    }
    // Tags with no changed attribute go out as their original bytes.
    out_ += changed ? StartTag(r, attrs) : std::string(r.Raw());
}

// Pulls tokens until End and routes each: text goes to a pending formula, to out_, or is dropped
// inside old data being replaced; start tags inside sheetData go to OldDataStart in OnTop mode or
// are dropped, and those outside it go to OutsideStart in OnTop mode or out unchanged. The
// dimension is written last, at the place its start tag had, once the bounds are known.
bool SheetRewriter::Run(xml::ChunkSource source, std::string* out, QString* error) {
    // The check keeps the later int casts of rows_.size() exact and every new row number within
    // the sheet.
    if (rows_.size() > static_cast<std::size_t>(kSheetRows)) {
        *error = QStringLiteral("строк больше, чем вмещает лист");
        return false;
    }
    const bool onTop = placement_ == Placement::OnTop;
    xml::PullReader r(std::move(source));
    std::size_t dimensionAt = std::string::npos;
    std::string dimensionName;
    bool inData = false, sawData = false, skipDimensionEnd = false, skipDataEnd = false;
    for (;;) {
        const Token token = r.Next();
        if (token == Token::Error) {
            *error = QString::fromStdString(r.Error());
            return false;
        }
        if (token == Token::End) break;
        if (token == Token::Text) {
            if (!formulaElement_.empty()) {
                formula_ += r.Text();
            } else if (!(inData && !onTop)) {
                out_ += r.Raw();
            }
            continue;
        }
        const std::string_view name = r.LocalName();
        if (token == Token::StartElement) {
            if (inData) {
                if (onTop && !OldDataStart(r, error)) return false;
            } else if (name == "dimension" && !sawData) {
                dimensionAt = out_.size();
                dimensionName = std::string(r.QualifiedName());
                skipDimensionEnd = true;
            } else if (name == "sheetData" && !sawData) {
                sawData = true;
                const std::string qname(r.QualifiedName());
                // The prefix is the qualified name less the local name: "x:sheetData" gives "x:",
                // and a default namespace gives "".
                const std::string prefix = qname.substr(0, qname.size() - name.size());
                out_ += "<" + qname;
                for (const auto& [n, v] : r.Attributes())
                    out_ += " " + n + "=\"" + xml::Escape(v, true) + "\"";
                out_ += ">";
                WriteNewRows(prefix);
                // A self-closing <sheetData/> is written open, filled with the new rows and
                // closed; skipDataEnd keeps a matching end from being written a second time.
                if (r.SelfClosing()) {
                    out_ += "</" + qname + ">";
                    skipDataEnd = true;
                } else {
                    inData = true;
                }
            } else if (onTop) {
                OutsideStart(r);
            } else {
                out_ += r.Raw();
            }
            continue;
        }
        // EndElement
        if (skipDimensionEnd && name == "dimension") {
            skipDimensionEnd = false;
            continue;
        }
        if (skipDataEnd && name == "sheetData") {
            skipDataEnd = false;
            continue;
        }
        if (inData && name == "sheetData") {
            inData = false;
            out_ += r.Raw();
            continue;
        }
        // The collected text is shifted, escaped again and written just before the formula's end
        // tag.
        if (!formulaElement_.empty() && name == formulaElement_) {
            out_ += xml::Escape(ShiftFormula(formula_, static_cast<int>(rows_.size()), sheet_));
            formulaElement_.clear();
        }
        if (name == "rowBreaks") inRowBreaks_ = false;
        // End tags of old content are dropped when that content is replaced.
        if (inData && !onTop) continue;
        out_ += r.Raw();
    }
    // A sheet with no sheetData fails, as the new rows would have nowhere to go.
    if (!sawData) {
        *error = QStringLiteral("в листе нет данных ячеек");
        return false;
    }
    if (dimensionAt != std::string::npos) {
        // 2 new rows filling columns A to C, with old cells up to D5 moved to D7, give "A1:D7"; a
        // single cell A1, or no cells at all, gives "A1".
        const int lastRow = std::max(static_cast<int>(rows_.size()), onTop ? oldLastRow_ : 0);
        const int lastColumn = std::max(newColumns_ - 1, onTop ? oldLastColumn_ : -1);
        std::string ref = "A1";
        if (lastRow > 0 && lastColumn >= 0 && (lastRow > 1 || lastColumn > 0))
            ref += ":" + ColumnLetters(lastColumn) + std::to_string(lastRow);
        out_.insert(dimensionAt, "<" + dimensionName + " ref=\"" + ref + "\"/>");
    }
    *out = std::move(out_);
    return true;
}

// Collects pugixml's output into a string.
struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

// `part` without the elements for which `drop` is true (direct children of the root).
bool WithoutChildren(const ZipPackage& package, const std::string& part,
                     const std::function<bool(pugi::xml_node)>& drop, std::string* out,
                     QString* error) {
    std::string text;
    if (!package.Read(part, &text, error)) return false;
    pugi::xml_document doc;
    // parse_declaration keeps the part's XML declaration as a node, so saving writes it back,
    // while format_no_declaration stops pugixml from adding a second, default one; format_raw adds
    // no indentation.
    if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_declaration)) {
        *error = QStringLiteral("часть %1 не читается").arg(QString::fromStdString(part));
        return false;
    }
    pugi::xml_node root = doc.document_element();
    // The next sibling is taken first, since remove_child destroys `n`.
    for (pugi::xml_node n = root.first_child(); n;) {
        const pugi::xml_node next = n.next_sibling();
        if (n.type() == pugi::node_element && drop(n)) root.remove_child(n);
        n = next;
    }
    StringWriter writer;
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
    *out = std::move(writer.text);
    return true;
}

// Matches by local name, so a prefixed attribute is found too; an empty string when absent.
std::string AttrOf(pugi::xml_node n, const char* local) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        if (xml::LocalPart(a.name()) == local) return a.value();
    return {};
}

}  // namespace

// Failures return false with the reason in *error when `error` is given; a failure at any step
// before the final rename leaves the file at `path` untouched.
bool WriteRowsToActiveSheet(const QString& path, const std::vector<QStringList>& rows,
                            Placement placement, const RowProgress& progress, QString* error) {
    auto fail = [&](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    try {
        QString reason;
        const auto package = ZipPackage::OpenFile(path, &reason);
        if (!package) return fail(reason);
        XlsxLayout layout;
        if (!ReadXlsxLayout(*package, &layout, &reason)) return fail(reason);
        if (layout.tabs.empty()) return fail(QStringLiteral("в книге нет листов"));
        const XlsxTab& tab = layout.tabs[layout.activeTab];
        // Chart sheets and tabs without a part cannot take rows.
        if (!tab.worksheet || tab.part.empty())
            return fail(QStringLiteral("активный лист «%1» не лист с ячейками").arg(tab.name));

        std::string sheetXml;
        {
            xml::ChunkSource source = package->Stream(tab.part, &reason);
            if (!source) return fail(reason);
            SheetRewriter rewriter(rows, placement, tab.name.toStdString(), progress);
            if (!rewriter.Run(std::move(source), &sheetXml, &reason))
                return fail(QStringLiteral("лист «%1»: %2").arg(tab.name, reason));
        }

        // The calculation chain goes, with its entry among the content types and the
        // workbook's relationships.
        std::string contentTypes, workbookRels;
        std::string relsPart;
        if (!layout.calcChainPart.empty()) {
            // Content types name parts from the package root with a leading "/", hence the prefix
            // in `calc`.
            const std::string calc = "/" + layout.calcChainPart;
            if (!WithoutChildren(
                    *package, "[Content_Types].xml",
                    [&](pugi::xml_node n) { return Same(AttrOf(n, "PartName"), calc); },
                    &contentTypes, &reason))
                return fail(reason);
            // The workbook's relationships sit in a _rels folder beside it: "xl/workbook.xml"
            // gives "xl/_rels/workbook.xml.rels", and a workbook at the root gives
            // "_rels/workbook.xml.rels".
            const auto slash = layout.workbookPart.rfind('/');
            relsPart = (slash == std::string::npos ? std::string()
                                                   : layout.workbookPart.substr(0, slash + 1)) +
                       "_rels/" + layout.workbookPart.substr(slash + 1) + ".rels";
            if (!WithoutChildren(
                    *package, relsPart,
                    [&](pugi::xml_node n) {
                        // A relationship whose Type ends in "calcChain" is dropped, whatever
                        // namespace precedes that ending.
                        const std::string type = AttrOf(n, "Type");
                        return type.size() >= 9 &&
                               type.compare(type.size() - 9, 9, "calcChain") == 0;
                    },
                    &workbookRels, &reason))
                return fail(reason);
        }

        const QString temp = TemporaryNameFor(path);
        const QByteArray tempName = QFile::encodeName(temp);
        int code = 0;
        // ZIP_TRUNCATE empties a leftover file of the same name.
        zip_t* out = zip_open(tempName.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        if (!out) return fail(QStringLiteral("не удалось создать временный файл рядом с книгой"));
        auto abandon = [&](const QString& why) {
            zip_discard(out);
            std::remove(tempName.constData());
            return fail(why);
        };
        const std::int64_t count = package->Count();
        for (std::int64_t i = 0; i < count; ++i) {
            const std::string name = package->NameAt(i);
            const std::string* replaced = nullptr;
            // The calculation chain part is left out of the new archive.
            if (!layout.calcChainPart.empty() && Same(name, layout.calcChainPart)) continue;
            if (Same(name, tab.part)) replaced = &sheetXml;
            if (!contentTypes.empty() && Same(name, "[Content_Types].xml"))
                replaced = &contentTypes;
            if (!workbookRels.empty() && Same(name, relsPart)) replaced = &workbookRels;
            // Replaced parts are added from in-memory strings that must live until zip_close; the
            // 0 flag keeps libzip from freeing them. Other entries are read from the source
            // archive, so `package` has to stay open until then.
            zip_source_t* source =
                replaced ? zip_source_buffer(out, replaced->data(), replaced->size(), 0)
                         : zip_source_zip(out, package->Handle(), static_cast<zip_uint64_t>(i), 0,
                                          0, -1);
            if (!source) return abandon(QString::fromUtf8(zip_strerror(out)));
            const zip_int64_t index = zip_file_add(out, name.c_str(), source, ZIP_FL_ENC_UTF_8);
            // A failed add leaves the source with the caller, so it is freed here.
            if (index < 0) {
                zip_source_free(source);
                return abandon(QString::fromUtf8(zip_strerror(out)));
            }
            // Rewritten parts are deflated at level 1.
            if (replaced)
                zip_set_file_compression(out, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
        }
        // zip_close writes the whole archive; on failure the archive stays open, so abandon
        // discards it and removes the temporary file.
        if (zip_close(out) != 0) return abandon(QString::fromUtf8(zip_strerror(out)));
        // The new file gets the old one's permissions before it takes its name.
        QFile::setPermissions(temp, QFile::permissions(path));
        // Only now is the original replaced; a failed rename removes the temporary file and
        // reports the system's reason.
        if (std::rename(tempName.constData(), QFile::encodeName(path).constData()) != 0) {
            const QString why = QString::fromLocal8Bit(std::strerror(errno));
            std::remove(tempName.constData());
            return fail(why);
        }
        return true;
    } catch (const std::bad_alloc&) {
        return fail(QStringLiteral("недостаточно памяти"));
    }
}

}  // namespace workbook
