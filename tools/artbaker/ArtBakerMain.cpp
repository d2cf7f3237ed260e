// artbaker bake [assets]          draws the art catalog into <assets>/art/
// artbaker check [assets]         checks the stored catalog; exits 1 when it has errors
// artbaker sheet [assets] <png>   writes the contact sheet of the stored catalog
// artbaker stage <assets> <out>   lays out <out> as the assets the program reads: <assets> linked, and
//                                 beside each art picture its texel sheet (the build runs this)
#include "tools/artbaker/AssetCheck.h"
#include "tools/artbaker/Bake.h"
#include "tools/artbaker/ContactSheet.h"
#include "tools/artbaker/Stage.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: artbaker bake [assets] | check [assets] | sheet [assets] <out.png> | stage <assets> <out>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace Brimwell::ArtBaker;
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    const std::string assets = argc >= 3 && !(command == "sheet" && argc == 3) ? argv[2] : BRIMWELL_SOURCE_DIR "/assets";
    try {
        if (command == "bake" && argc <= 3) {
            Write(Bake(assets), assets);
            std::printf("artbaker: wrote %s/art/\n", assets.c_str());
            return 0;
        }
        if (command == "check" && argc <= 3) {
            const CheckReport report = CheckCatalog(assets);
            for (const std::string& e : report.errors) std::printf("error: %s\n", e.c_str());
            std::printf("%d of 149 slots resolve; %zu errors\n", report.slotsResolved, report.errors.size());
            if (report.missingShaders.empty()) std::printf("every material's shader file is present\n");
            for (const std::string& m : report.missingShaders) std::printf("shader not landed yet: %s\n", m.c_str());
            return report.errors.empty() ? 0 : 1;
        }
        if (command == "stage" && argc == 4) {
            const StageReport report = Stage(argv[2], argv[3]);
            std::printf("artbaker: laid out %s (%d entries linked, %d texel sheets)\n", argv[3], report.linked, report.sheets);
            return 0;
        }
        if (command == "sheet" && (argc == 3 || argc == 4)) {
            const std::string png = argv[argc - 1];
            WriteContactSheet(assets, png);
            std::printf("artbaker: wrote %s\n", png.c_str());
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artbaker: %s\n", e.what());
        return 1;
    }
    return Usage();
}
