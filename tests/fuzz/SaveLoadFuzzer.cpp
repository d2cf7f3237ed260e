// Loading the save: the main, ".tmp" and ".bak" files hold fuzzed bytes (a file may be missing). The
// load never raises; a record it answers is stored by the next save and loads again.
#include "FuzzInput.h"
#include "game/save/FileSaveService.h"
#include "host/JsonPlayerDataSerializer.h"
#include "tests/game/save/FakeFileSystem.h"

using namespace Brimwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::FuzzInput input(data, size);
    const std::uint8_t present = input.Byte();
    auto files = std::make_shared<Save::Testing::FakeFileSystem>();
    const std::string main = "/data/brimwell_save.dat";
    const std::string pieces[] = {std::string(input.Piece()), std::string(input.Piece()), std::string(input.Rest())};
    const std::string paths[] = {main, main + ".tmp", main + ".bak"};
    for (int i = 0; i < 3; ++i) {
        if ((present >> i) & 1) {
            // Half of the inputs get a valid header, so the payload reaches the serializer.
            files->Put(paths[i], (present >> (3 + i)) & 1 ? Save::FileSaveService::Frame(pieces[i]) : pieces[i]);
        }
    }
    auto serializer = std::make_shared<Runtime::JsonPlayerDataSerializer>();
    Save::FileSaveService service(main, serializer, files);
    Save::SaveLoadStatus status{};
    const auto record = service.Load(status);
    if (!record) return 0;
    Fuzz::Expect(service.Save(*record));
    Save::FileSaveService reader(main, serializer, files);
    const auto again = reader.Load(status);
    Fuzz::Expect(again.has_value() && status == Save::SaveLoadStatus::Loaded);
    Fuzz::Expect(serializer->Serialize(*again) == serializer->Serialize(*record));
    return 0;
}
