// Restoring a saved play: a fuzzed snapshot on each kind of stage either rebuilds a play or gives none
// (or raises, which the game flow catches); a rebuilt play can be snapshotted and tapped.
#include "FuzzInput.h"
#include "game/session/PuzzleSession.h"
#include "tests/fixtures/StageFixtures.h"

#include <exception>

using namespace Brimwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built on the first run and kept, since the fuzzer calls this function many times in one
    // process.
    static const std::vector<Fixtures::NamedStage> stages = Fixtures::AllStages();
    Fuzz::FuzzInput input(data, size);
    const auto& fixture = stages[input.Byte() % stages.size()];
    auto stage = std::make_shared<const Puzzle::StageDefinition>(fixture.stage.Clone());
    Save::SessionSnapshot snapshot;
    // An odd byte gives the stage's own id, so about half of the inputs get past an id mismatch;
    // otherwise the next byte becomes the id.
    snapshot.stageId = (input.Byte() & 1) ? stage->id : static_cast<std::int32_t>(input.Byte());
    // The signed cast turns bytes from 128 up into negative counts: 200 becomes -56.
    snapshot.freeUndosRemaining = static_cast<std::int8_t>(input.Byte());
    snapshot.bonusUndosRemaining = static_cast<std::int8_t>(input.Byte());
    snapshot.undosUsed = static_cast<std::int8_t>(input.Byte());
    snapshot.hintsUsed = static_cast<std::int8_t>(input.Byte());
    snapshot.extraBottlesUsed = static_cast<std::int8_t>(input.Byte());
    snapshot.restarts = static_cast<std::int8_t>(input.Byte());
    snapshot.bonusMoves = static_cast<std::int8_t>(input.Byte());
    // The remainder keeps the shift between 0 and 63, as shifting a 64-bit value by 64 or more is
    // undefined.
    snapshot.unlockedMask = static_cast<std::int64_t>(input.Byte()) << (input.Byte() % 64);
    snapshot.defusedMask = static_cast<std::int64_t>(input.Byte()) << (input.Byte() % 64);
    // Ranges from -10 to 245, so negative times are tried too.
    snapshot.elapsedSeconds = static_cast<double>(input.Byte()) - 10.0;
    snapshot.board = input.Piece();
    snapshot.history = input.Piece();
    snapshot.hiddenLayers = input.Rest();
    std::shared_ptr<Gameplay::PuzzleSession> play;
    try {
        play = Gameplay::PuzzleSession::Restore(stage, snapshot);
    } catch (const std::exception&) {
        return 0;
    }
    if (!play) return 0;
    const Save::SessionSnapshot again = play->CreateSnapshot();
    // Outside the try block: a play's own snapshot has to restore, and an exception or a null play
    // here ends the run as a finding.
    Fuzz::Expect(again.board == Gameplay::PuzzleSession::Restore(stage, again)->CreateSnapshot().board);
    // Starts at -1 so that an index below the first container is tapped as well.
    for (int container = -1; container <= 24; ++container) {
        play->Tap(container);
    }
    return 0;
}
