// Feeds arbitrary bytes as a template to wordfill.dll's Execute, as the program calls it. Whatever
// the template, a fill that succeeds leaves a document that is well-formed XML and loads again.
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "libs/common/WideString.h"

// The fill is counted as successful only when *result is still null after the call.
extern "C" void Execute(char16_t** result, const char16_t* templatePath,
                        const char16_t* outputPath, const char16_t* pairs);

namespace {

// Set once in LLVMFuzzerInitialize; every path used by the test is built from it.
std::string g_folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("VESTREL_NO_OPEN", "1", 1);  // a filled document is never opened
    // mkdtemp fills in the XXXXXX of this local array, so the name is copied into g_folder before
    // the function returns.
    char folder[] = "/tmp/wordfill_document_fuzz_XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    g_folder = folder;
    std::atexit([] { std::filesystem::remove_all(g_folder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // These statics are built on the first input, after LLVMFuzzerInitialize has set g_folder.
    static const std::u16string templatePath = wide::FromUtf8(g_folder + "/template.xml");
    static const std::string output = g_folder + "/filled.xml";
    static const std::u16string outputPath = wide::FromUtf8(output);
    {
        std::ofstream file(g_folder + "/template.xml", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        // The template is rewritten for each input; an input whose write fails is skipped.
        if (!file) return 0;
    }
    // Removing the old output makes sure the load below reads only what this fill wrote.
    std::remove(output.c_str());
    char16_t* tpl = wide::Alloc(templatePath);
    char16_t* out = wide::Alloc(outputPath);
    // One fixed pairs text, CR LF separated, carrying XML-special characters, control and
    // non-character units, odd bracket keys and a value naming another key.
    char16_t* pairs = wide::Alloc(
        u"[No]=42\r\n[A]=x\vy\tz\u2028\r\n[=]]\r\na=\r\n]=&<\"'\u0001\uFFFF\r\nw:t=<w:t>\r\n"
        u"[ClientName]=Иванов [No]");
    char16_t* result = nullptr;
    Execute(&result, tpl, out, pairs);
    const bool filled = result == nullptr;
    wide::Free(result);
    wide::Free(tpl);
    wide::Free(out);
    wide::Free(pairs);
    // A refused fill is an accepted outcome; only a successful one is checked.
    if (!filled) return 0;
    pugi::xml_document again;
    if (!again.load_file(output.c_str(), pugi::parse_default | pugi::parse_ws_pcdata |
                                             pugi::parse_declaration | pugi::parse_doctype |
                                             pugi::parse_pi | pugi::parse_comments))
        __builtin_trap();
    return 0;
}
