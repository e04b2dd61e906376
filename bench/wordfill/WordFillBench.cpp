// Load, fill and serialise of a template, as Execute does it (without the file copy).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "libs/wordfill/PairsText.h"
#include "libs/wordfill/WordDocument.h"

namespace {

// Nine placeholder pairs in the text handed to ParsePairs, one "[key]=value" per CRLF line; [No]
// and [ClientName] are the two that LongDocument's paragraphs carry.
const std::u16string kInvoicePairs =
    u"[No]=1047\r\n[Date]=12.12.2026\r\n[ClientName]=ООО «Ромашка»\r\n[Treaty]=К-15\r\n"
    u"[SmsCnt]=500\r\n[Summ]=200,00\r\n[Price]=0,4\r\n[Text]=СМС (500)\r\n"
    u"[SSumm]=Двести рублей 00 копеек\r\n";

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A document of `paragraphs` paragraphs, each with two placeholders, one split across runs.
std::string LongDocument(int paragraphs) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:wordDocument "
        "xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\"><w:body>";
    // Each paragraph has [No] whole inside one run and [ClientName] split over two runs ("[Client"
    // bold, "Name]" plain), so the fill meets both layouts.
    for (int i = 0; i < paragraphs; ++i) {
        xml +=
            "<w:p><w:r><w:t>Строка [No] клиента </w:t></w:r><w:r><w:rPr><w:b/></w:rPr>"
            "<w:t>[Client</w:t></w:r><w:r><w:t>Name] по договору</w:t></w:r></w:p>";
    }
    return xml + "</w:body></w:wordDocument>";
}

void Fill(benchmark::State& state, const std::string& xml) {
    // The pairs are parsed once, outside the timed loop, so only load, fill and serialise are
    // measured.
    const std::vector<wordfill::Pair> pairs = wordfill::ParsePairs(kInvoicePairs);
    std::string error;
    for (auto _ : state) {
        // A new document for each iteration, so every pass starts again from the unfilled template
        // bytes.
        wordfill::WordDocument document;
        if (!document.LoadBuffer(xml.data(), xml.size(), "bench", &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // DoNotOptimize keeps both results alive, so the compiler cannot drop the Fill and
        // Serialised calls.
        benchmark::DoNotOptimize(document.Fill(pairs));
        benchmark::DoNotOptimize(document.Serialised());
    }
    // Throughput counts the template once per iteration; for example, 1000 iterations of a 50
    // 000-byte template report 50 MB processed.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(xml.size()));
}

void BM_Invoice(benchmark::State& state) { Fill(state, ReadAll(VESTREL_INVOICE_TEMPLATE)); }
BENCHMARK(BM_Invoice);

void BM_LongDocument(benchmark::State& state) {
    Fill(state, LongDocument(static_cast<int>(state.range(0))));
}
// Each Arg becomes state.range(0), the paragraph count: runs of 1000 and 10 000 paragraphs.
BENCHMARK(BM_LongDocument)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
