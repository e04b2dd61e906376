// The main of a fuzz target in the normal build: feeds every file of the folders named on the
// command line (the target's seeds, then the crashes kept from campaigns) to
// LLVMFuzzerTestOneInput once, in name order. A fault in the target's code stops the run as it
// would stop a campaign; a folder of seeds that is missing or empty fails it, so a target whose
// seeds moved does not pass by replaying nothing. A folder marked optional with a leading "?"
// may be missing (most targets have no kept crashes).
//
// Each input sits in a buffer of exactly its size, as libFuzzer hands it over, so a read past
// its end shows under the sanitizer builds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

bool Replay(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    auto input = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), input.get());
    std::fprintf(stderr, "%s (%zu bytes)\n", file.c_str(), bytes.size());
    LLVMFuzzerTestOneInput(input.get(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const bool optional = !arg.empty() && arg.front() == '?';
        if (optional) arg.erase(0, 1);
        std::error_code error;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(arg, error))
            if (entry.is_regular_file()) files.push_back(entry.path());
        if (files.empty() && !optional) {
            std::fprintf(stderr, "no inputs in %s\n", arg.c_str());
            return 1;
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            if (!Replay(file)) {
                std::fprintf(stderr, "cannot read %s\n", file.c_str());
                return 1;
            }
            ++replayed;
        }
    }
    std::printf("%d inputs replayed\n", replayed);
    return 0;
}
