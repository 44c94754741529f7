// The settings store file. What decodes must write back to bytes that decode
// to the same tree.

#include "platform/registry/RegistryFileReader.h"
#include "platform/registry/RegistryFileWriter.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace
{

std::string Encode(const std::map<uint32_t, std::unique_ptr<RegistryKey>>& hives)
{
    // The writer takes plain pointers, so this map only borrows the keys; the hives keep ownership
    // and outlive the call.
    std::map<uint32_t, const RegistryKey*> roots;
    for (const auto& [id, root] : hives)
        roots[id] = root.get();
    return RegistryFileWriter().Encode(roots);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::map<uint32_t, std::unique_ptr<RegistryKey>> hives;
    RegistryFileReader reader(bytes);
    if (!reader.Decode(hives))
        return 0;
    std::string written = Encode(hives);
    std::map<uint32_t, std::unique_ptr<RegistryKey>> again;
    RegistryFileReader rereader(written);
    // The second encoding is compared with the first, not with the input, so input that decodes
    // but is laid out differently from the writer's form still passes.
    if (!rereader.Decode(again) || Encode(again) != written)
        std::abort();
    return 0;
}
