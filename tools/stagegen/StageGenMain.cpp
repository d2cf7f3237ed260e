// stagegen: makes the game's stage database from the content plan.
//
//   stagegen [--plan FILE] [--out FILE] [--seed N] [--threads N] [--stages 1-20,101,...]
//
// Without --stages it makes every stage of the plan, checks the whole set and writes the database
// (refusing to write a set that fails its checks). With --stages it makes only those stages and prints
// their summary; it writes them only when --out is given as well.
#include "core/Errors.h"
#include "host/StageDatabase.h"
#include "host/StageDatabaseJson.h"
#include "tools/stagegen/ContentPlan.h"
#include "tools/stagegen/ContentRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Brimwell;

[[noreturn]] void Usage(const std::string& problem)
{
    // Bad input ends the process with status 2, while a run that fails after the arguments were
    // read returns 1 from main. Because this never returns, ParseNumber and the value lambda in
    // main need no result on their failing paths.
    std::fprintf(stderr, "stagegen: %s\nusage: stagegen [--plan FILE] [--out FILE] [--seed N] [--threads N] "
                         "[--stages 1-20,101,...]\n",
                 problem.c_str());
    std::exit(2);
}

int ParseNumber(const std::string& text, const char* what)
{
    // std::stoi stops at the first character that is not a digit, so the count of characters used
    // is compared with the length: "12x" uses 2 of 3 and is refused. Empty text and numbers too
    // large for an int throw instead, and the empty handler lets them fall through to the same
    // message.
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size()) {
            return value;
        }
    } catch (const std::exception&) {
    }
    Usage(std::string(what) + " must be a whole number, not '" + text + "'.");
}

// Turns "1-3,7" into 1, 2, 3, 7. Ids stay in the order typed and repeats are kept; whether an id
// exists in the plan is checked later in main, once the plan is loaded.
std::vector<int> ParseStages(const std::string& text)
{
    std::vector<int> ids;
    std::size_t start = 0;
    // The `<=` gives empty text and a trailing comma one more pass with an empty part, which
    // ParseNumber refuses. After the last real part, start is size + 1 and the loop ends.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string part = text.substr(start, comma - start);
        // The split is at the first dash, so "-5" has an empty low end and is refused instead of
        // being read as a negative id.
        const std::size_t dash = part.find('-');
        const int low = ParseNumber(part.substr(0, dash), "--stages");
        const int high = dash == std::string::npos ? low : ParseNumber(part.substr(dash + 1), "--stages");
        for (int id = low; id <= high; ++id) {
            ids.push_back(id);
        }
        start = comma + 1;
    }
    return ids;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string planPath = std::string(BRIMWELL_SOURCE_DIR) + "/tools/stagegen/content-plan.json";
    std::string outPath = std::string(BRIMWELL_SOURCE_DIR) + "/assets/stages/stages.json";
    // outPath has a default, so only this flag can tell whether a partial run should write.
    // seedGiven serves the same purpose, since every int, 0 included, is a usable seed.
    bool outGiven = false;
    bool seedGiven = false;
    int seed = 0;
    // hardware_concurrency may return 0 when it cannot tell, hence the floor of 1. The cap of 8
    // applies to this default only; --threads may go higher.
    int threads = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    std::vector<int> stageIds;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Captures i by reference and moves it onto the value, so the loop's own increment then
        // lands on the next option: with "--seed 5" at 1 and 2, i goes 1, 2, 3.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage(arg + " needs a value.");
            }
            return argv[++i];
        };
        if (arg == "--plan") {
            planPath = value();
        } else if (arg == "--out") {
            outPath = value();
            outGiven = true;
        } else if (arg == "--seed") {
            seed = ParseNumber(value(), "--seed");
            seedGiven = true;
        } else if (arg == "--threads") {
            threads = std::max(1, ParseNumber(value(), "--threads"));
        } else if (arg == "--stages") {
            stageIds = ParseStages(value());
        } else {
            Usage("unknown argument '" + arg + "'.");
        }
    }

    try {
        Content::ContentPlan plan = Content::ContentPlan::Load(planPath);
        if (seedGiven) {
            plan.seed = seed;
        }
        for (const int id : stageIds) {
            if (id < 1 || id > plan.StageCount()) {
                Usage("stage " + std::to_string(id) + " is not in the plan (1.." + std::to_string(plan.StageCount()) +
                      ").");
            }
        }
        const bool whole = stageIds.empty();
        std::fprintf(stderr, "stagegen: plan '%s', seed %d, %d stages, %d threads\n", plan.name.c_str(), plan.seed,
                     whole ? plan.StageCount() : static_cast<int>(stageIds.size()), threads);

        const auto started = std::chrono::steady_clock::now();
        const auto seconds = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        };
        Content::ContentRunOptions options;
        options.threads = threads;
        options.stageIds = stageIds;
        // The carriage return redraws one line in place. With no newline to push it out, the text
        // is flushed by hand; the newline after Generate closes the line. Progress goes to stderr
        // so that stdout holds only the tables and results.
        options.progress = [&](const Content::ContentProgress& p) {
            std::fprintf(stderr, "\rstages %d/%d  deals %d  %.0f s ", p.done, p.total, p.deals, seconds());
            std::fflush(stderr);
        };
        const Content::ContentRunResult result = Content::ContentRun::Generate(plan, options);
        std::fprintf(stderr, "\n");

        std::printf("%s", Content::ContentRun::SummaryTable(result.stages).c_str());
        std::printf("%zu stages in %.1f s on %d threads: %d deals, %d stages took the closest deal, %d redealt for a "
                    "repeated layout\n",
                    result.stages.size(), seconds(), threads, result.deals, result.offTarget, result.redealt);

        bool clean = false;
        const std::string summary = Content::ContentRun::ValidationSummary(result.stages, clean);
        // Only a whole run is held to `clean`: a partial set such as 101, 102 cannot have ids
        // running from 1. With --out it is written regardless, and its summary is stored with it.
        if (!whole) {
            if (!outGiven) {
                return 0;
            }
        } else if (!clean) {
            std::fprintf(stderr, "stagegen: the set fails its checks; nothing written.\n%s\n", summary.c_str());
            return 1;
        }
        std::vector<Runtime::StageDatabase::StagePointer> records;
        // The result is const, so the stages are cloned into shared records, not moved.
        for (const auto& stage : result.stages) {
            records.push_back(std::make_shared<const Puzzle::StageDefinition>(stage.Clone()));
        }
        Runtime::StageDatabase database;
        database.SetContent(records, plan.name, plan.seed, summary);
        Runtime::StageDatabaseJson::Save(database, outPath);
        std::printf("written %s\n%s\n", outPath.c_str(), summary.c_str());
        return 0;
    } catch (const std::exception& e) {
        // The leading newline steps off a progress line that an exception may have left open.
        std::fprintf(stderr, "\nstagegen: %s\n", e.what());
        return 1;
    }
}
