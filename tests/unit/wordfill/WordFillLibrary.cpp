/*
 * Loads wordfill.dll from bin/Dll with dlopen and resolves its Execute and About exports. Wide and
 * FromWide convert between QString and the library's char16_t strings made by wide::Alloc and
 * freed by wide::Free. ParagraphTexts parses the library's output with pugixml and gathers each
 * w:p's text through CollectText. The helpers feed the tests fixed placeholder pairs and bin/Dll
 * paths.
 */
#include "tests/unit/wordfill/WordFillLibrary.h"

#include <dlfcn.h>

#include <pugixml.hpp>

#include <cstring>

#include "libs/common/WideString.h"
#include "tests/support/TestSupport.h"

namespace wordfilltest {
namespace {

char16_t* Wide(const QString& s) {
    // Copies the UTF-16 units of s into a string made by wide::Alloc. The caller must release it
    // with wide::Free.
    return wide::Alloc({reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size())});
}

QString FromWide(const char16_t* s) {
    // Only reads s through wide::View and copies it into a QString. Freeing s is left to the
    // caller.
    const std::u16string_view v = wide::View(s);
    return QString::fromUtf16(v.data(), qsizetype(v.size()));
}

void CollectText(pugi::xml_node node, QString* text) {
    // Walks the tree depth first and skips text nodes between elements. Only w:t contents, tabs
    // and breaks add text.
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const char* name = c.name();
        // select_nodes("//w:p") also yields the nested paragraph, so descending here would count
        // its text twice.
        if (std::strcmp(name, "w:p") == 0) continue;  // listed on its own
        if (std::strcmp(name, "w:t") == 0) {
            *text += QString::fromUtf8(c.child_value());
        } else if (std::strcmp(name, "w:tab") == 0) {
            *text += u'\t';
        } else if (std::strcmp(name, "w:br") == 0) {
            *text += u'\n';
        } else {
            CollectText(c, text);
        }
    }
}

}  // namespace

WordFillLibrary::WordFillLibrary() {
    const QByteArray path = DllFile("wordfill.dll").toUtf8();
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here and not at the
    // first call. RTLD_LOCAL keeps the library's symbols out of the global namespace.
    handle_ = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        // On failure the exports stay null, and error_ holds the loader's message.
        error_ = QString::fromUtf8(dlerror());
        return;
    }
    execute_ = reinterpret_cast<decltype(execute_)>(dlsym(handle_, "Execute"));
    about_ = reinterpret_cast<decltype(about_)>(dlsym(handle_, "About"));
    // Execute and About call these pointers without checks, so callers must see an empty LoadError
    // first, as the test fixture's SetUp does.
    if (!execute_ || !about_) error_ = "Execute or About missing in " + QString::fromUtf8(path);
}

WordFillLibrary::~WordFillLibrary() {
    if (handle_) dlclose(handle_);
}

std::optional<QString> WordFillLibrary::Execute(const QString& templatePath,
                                                const QString& outputPath,
                                                const QString& pairs) const {
    // The result slot starts as a known pointer. If the library leaves it unchanged, the call
    // succeeded; if it swaps in another string, that string is the message.
    char16_t* const marker = Wide("unchanged");
    char16_t* result = marker;
    char16_t* t = Wide(templatePath);
    char16_t* o = Wide(outputPath);
    char16_t* p = Wide(pairs);
    execute_(&result, t, o, p);
    wide::Free(t);
    wide::Free(o);
    wide::Free(p);
    std::optional<QString> text;
    if (result != marker) text = FromWide(result);
    // Frees whichever pointer the slot holds in the end, which is the marker itself when it was
    // left unchanged.
    wide::Free(result);
    return text;
}

QString WordFillLibrary::About() const {
    char16_t* result = nullptr;
    about_(&result);
    const QString text = FromWide(result);
    wide::Free(result);
    return text;
}

QStringList ParagraphTexts(const QString& path, QString* error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_file(path.toUtf8().constData(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed) {
        if (error) *error = QString::fromUtf8(parsed.description());
        return {};
    }
    QStringList texts;
    for (const pugi::xpath_node& p : doc.select_nodes("//w:p")) {
        QString text;
        CollectText(p.node(), &text);
        texts << text;
    }
    return texts;
}

QStringList InvoicePairs() {
    return {
        "[No]=1047",
        "[Date]=12.12.2026",
        QString::fromUtf8("[ClientName]=ООО «Ромашка & Сыновья» <опт>"),
        QString::fromUtf8("[Treaty]=К-15/2026"),
        "[SmsCnt]=500",
        "[Summ]=200,00",
        "[Price]=0,4",
        QString::fromUtf8("[Text]=Доступ к программному приложению (Сервису) по передаче данных"),
        QString::fromUtf8("[SSumm]=Двести рублей 00 копеек")};
}

QStringList ActPairs() {
    return {QString::fromUtf8("[N]=315 от 31.03.2026"),
            "[ms]=1250,50",
            "[sms_sent]=3126",
            QString::fromUtf8("[c_name]=ИП Щукин Эдуард Юрьевич"),
            QString::fromUtf8("[c_n_treary]=К-15/2026"),
            "[inn]=771234567890",
            "[ogrn]=316774600123456",
            QString::fromUtf8("[a1]=119021, г. Москва, ул. Льва Толстого, д. 16, оф. \"А\""),
            QString::fromUtf8("[a2]=а/я 15, г. Москва"),
            "[date_start]=2026-03-01",
            "[date_end]=2026-03-31",
            "[phone]=+7 (495) 123-45-67",
            QString::fromUtf8("[msp]=Одна тысяча двести пятьдесят рублей 50 копеек")};
}

QString DllFile(const QString& name) { return testsupport::BinFolder() + "/Dll/" + name; }

}  // namespace wordfilltest
