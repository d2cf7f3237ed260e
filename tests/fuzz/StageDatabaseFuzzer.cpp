// The stage database text: read or refused with an error, never raising; a database that reads writes
// a text that reads again to the same text, and each of its stages starts (layout, rules and solution
// parse or raise FormatError) as the game would start it.
#include "FuzzInput.h"
#include "core/Errors.h"
#include "host/StageDatabaseJson.h"

using namespace Brimwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Runtime::StageDatabase database;
    std::string error;
    if (!Runtime::StageDatabaseJson::TryRead(text, database, error)) {
        Fuzz::Expect(!error.empty());
        return 0;
    }
    const std::string written = Runtime::StageDatabaseJson::Write(database);
    Runtime::StageDatabase again;
    Fuzz::Expect(Runtime::StageDatabaseJson::TryRead(written, again, error));
    Fuzz::Expect(Runtime::StageDatabaseJson::Write(again) == written);
    for (const auto& stage : database.Stages()) {
        if (!stage) continue;
        try {
            stage->GetLayout();
            stage->GetRules();
            stage->GetSolution();
        } catch (const FormatError&) {
        }
    }
    return 0;
}
