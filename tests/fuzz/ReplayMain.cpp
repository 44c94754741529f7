// Runs a fuzz target without libFuzzer: every file named on the command line,
// and every file in every folder named there, is fed to it once. This is how
// the seeds and saved findings are replayed with any compiler.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i)
    {
        fs::path named(argv[i]);
        std::error_code error;
        if (fs::is_directory(named, error))
        {
            for (const auto& entry : fs::directory_iterator(named))
                if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                    inputs.push_back(entry.path());
        }
        else if (fs::exists(named, error))
            inputs.push_back(named);
        // A folder of findings that does not exist yet holds none.
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& path : inputs)
    {
        std::ifstream file(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
        std::printf("%s (%zu bytes)\n", path.string().c_str(), bytes.size());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return inputs.empty() ? 1 : 0;
}
