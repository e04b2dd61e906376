// wordfill.dll: produces a Word document from a Word 2003 XML template and name=value pairs.
//
//   Execute(result, templatePath, outputPath, pairs)
//     copies the template to the output path, replaces every placeholder of the pairs text
//     (see PairsText.h and WordDocument::Fill) and saves over the output, then opens the
//     document with the desktop's default application unless $VESTREL_NO_OPEN is set. On
//     success *result is left as the caller passed it; a failed copy gives "Ceating Doc Error",
//     any other failure its message. Paths may use "\" or "/" as separators.
//   About(result)
//     "Word Support Dll v.1.0".
//
// Every text is a wide string of libs/common/WideString.h; results replace *result.
#include <exception>
#include <string>

#include "libs/common/DesktopOpen.h"
#include "libs/common/WideString.h"
#include "libs/wordfill/BlockCopy.h"
#include "libs/wordfill/PairsText.h"
#include "libs/wordfill/WordDocument.h"

#define WORDFILL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The program builds some paths with "\" separators; the file system here wants "/".
std::string FilePath(const char16_t* path) {
    std::string utf8 = wide::ToUtf8(wide::View(path));
    for (char& c : utf8) {
        if (c == '\\') c = '/';
    }
    return utf8;
}

// Empty on success, else the text for the caller.
std::string FillTemplate(const std::string& templatePath, const std::string& outputPath,
                         std::u16string_view pairsText) {
    const std::vector<wordfill::Pair> pairs = wordfill::ParsePairs(pairsText);
    if (!wordfill::CopyInBlocks(templatePath, outputPath)) return "Ceating Doc Error";

    std::string error;
    wordfill::WordDocument document;
    if (!document.Load(outputPath, &error)) return error;
    // An unchanged document stays the byte-for-byte copy of its template.
    if (document.Fill(pairs) > 0 && !document.Save(outputPath, &error)) return error;
    if (!desktop::OpeningDisabled() && !desktop::OpenWithDesktop(outputPath, &error)) {
        return error;
    }
    return {};
}

}  // namespace

WORDFILL_EXPORT void Execute(char16_t** result, const char16_t* templatePath,
                             const char16_t* outputPath, const char16_t* pairs) {
    std::string error;
    try {
        error = FillTemplate(FilePath(templatePath), FilePath(outputPath), wide::View(pairs));
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "Неизвестная ошибка при подготовке документа";
    }
    if (!error.empty()) wide::Assign(result, wide::FromUtf8(error));
}

WORDFILL_EXPORT void About(char16_t** result) { wide::Assign(result, u"Word Support Dll v.1.0"); }
