// Renders the standard sequence of cues through the sound player into a WAV:
//   render-sounds [out.wav]   (default sequence.wav in the current folder)
#include <cstdio>
#include <string>

#include "tools/soundrender/SequenceRender.h"

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "sequence.wav";
    Brimwell::SoundRender::Rendered rendered;
    std::string error;
    if (!Brimwell::SoundRender::Render(Brimwell::SoundRender::StandardScript(),
                                       std::string(BRIMWELL_SOURCE_DIR) + "/assets", rendered, error) ||
        !Brimwell::SoundRender::WriteWav(path, rendered.samples, rendered.sampleRate, error)) {
        std::fprintf(stderr, "render-sounds: %s\n", error.c_str());
        return 1;
    }
    for (const std::string& line : rendered.log) std::fprintf(stderr, "%s\n", line.c_str());
    std::printf("render-sounds: %.2f s written to %s\n",
                static_cast<double>(rendered.samples.size()) / rendered.sampleRate, path.c_str());
    return 0;
}
