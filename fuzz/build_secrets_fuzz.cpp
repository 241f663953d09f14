// The build's secrets file (data/secrets.json): a bad file must change nothing.
#include "fuzz_support.h"
#include "platform/build_secrets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The secrets are shared by the whole process; without this, values loaded from one input
    // would carry over into the next.
    platform::BuildSecrets::Reset();
    const platform::BuildSecrets before = platform::BuildSecrets::Get();
    const bool loaded = platform::BuildSecrets::Load(fuzz::InputFile(fuzz::Text(data, size), "secrets.json"));
    // Only a failed load is held to the copy taken before.
    fuzz::Require(loaded || platform::BuildSecrets::Get() == before);
    return 0;
}
