// The unit templates file (data/unit_templates.json).
#include "fuzz_support.h"
#include "units/unit_template_defs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The templates live in static state, so it is reset first; otherwise units from one input
    // could change how the next one behaves.
    game::UnitTemplateDefs::ResetStatics();
    std::string error;
    game::UnitTemplateDefs::Load(fuzz::InputFile(fuzz::Text(data, size), "unit_templates.json"), error);
    return 0;
}
