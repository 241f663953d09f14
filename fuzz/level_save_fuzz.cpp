// The level save: the run's world model as stored text, or (first byte odd) the legacy encrypted form.
#include "battle/world_model.h"
#include "fuzz_support.h"
#include "platform/build_secrets.h"
#include "platform/crypto.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    platform::BuildSecrets::Load(fuzz::SourceDir() / "data/secrets.json");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string text(fuzz::Text(data + 1, size - 1));
    if (data[0] & 1) {
        std::optional<std::string> plain = platform::Decrypt(text);
        if (!plain) return 0;
        text = std::move(*plain);
    }
    std::string error;
    const std::optional<game::WorldModel> model = game::WorldModel::FromJsonText(text, error);
    if (!model) return 0;
    // A model that was read is saved again; the saved form must restore the same model.
    const std::optional<game::WorldModel> again = game::WorldModel::FromJsonText(model->ToJsonText(), error);
    fuzz::Require(again && *again == *model);
    return 0;
}
