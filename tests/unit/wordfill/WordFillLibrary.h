#pragma once
// wordfill.dll loaded by path from bin/Dll, called through its wide-string exports, plus a
// reader of the Word 2003 XML it produces.
#include <QString>
#include <QStringList>

#include <optional>

namespace wordfilltest {

class WordFillLibrary {
public:
    WordFillLibrary();
    ~WordFillLibrary();
    WordFillLibrary(const WordFillLibrary&) = delete;
    WordFillLibrary& operator=(const WordFillLibrary&) = delete;

    // Empty when the library and both exports were found.
    QString LoadError() const { return error_; }

    // Calls Execute with freshly allocated wide strings. nullopt when the result was left as
    // passed (success); otherwise the text the library put there.
    std::optional<QString> Execute(const QString& templatePath, const QString& outputPath,
                                   const QString& pairs) const;
    QString About() const;

private:
    void* handle_ = nullptr;
    void (*execute_)(char16_t**, const char16_t*, const char16_t*, const char16_t*) = nullptr;
    void (*about_)(char16_t**) = nullptr;
    QString error_;
};

// The text of every paragraph of a Word 2003 XML file in document order, as a reader sees it
// (runs joined, <w:tab/> as "\t", <w:br/> as "\n"); a paragraph nested in another (text box)
// is listed on its own. Empty list, with *error set, when the file is not well-formed XML.
QStringList ParagraphTexts(const QString& path, QString* error = nullptr);

// Every placeholder of the invoice and of the act as name=value lines, with Cyrillic values
// and characters that markup must escape.
QStringList InvoicePairs();
QStringList ActPairs();

// A bin/Dll file path.
QString DllFile(const QString& name);

}  // namespace wordfilltest
