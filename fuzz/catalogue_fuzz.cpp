// The data catalogue: the first byte picks one of its files, the rest replaces that file's text, and the
// other files are the game's own, so a mutation reaches the checks that span files.
#include <iterator>
#include <map>

#include "economy/catalogue_loader.h"
#include "fuzz_support.h"

namespace {
std::map<std::string, std::string> g_shipped;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    for (const std::string& name : game::CatalogueLoader::FileNames()) {
        std::ifstream in(fuzz::SourceDir() / "data/catalogue" / name, std::ios::binary);
        g_shipped[name].assign(std::istreambuf_iterator<char>(in), {});
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::vector<std::string>& names = game::CatalogueLoader::FileNames();
    std::map<std::string, std::string> texts = g_shipped;
    texts[names[data[0] % names.size()]] = std::string(fuzz::Text(data + 1, size - 1));
    game::Catalogue catalogue;
    std::string error;
    game::CatalogueLoader::LoadTexts(texts, catalogue, error);
    return 0;
}
