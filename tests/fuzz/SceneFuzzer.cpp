// The scene description's text, built on a scene with a component of every field kind: it builds, or
// raises SceneDescriptionError and leaves the scene as it was; nothing else is raised and no nesting
// runs out of stack.
#include "FuzzInput.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "host/ComponentRegistry.h"
#include "host/SceneDescription.h"

using namespace Brimwell;

namespace {

class Probe final : public Engine::Component {
public:
    Probe* other = nullptr;
};

const Runtime::ComponentRegistry& Registry()
{
    static const Runtime::ComponentRegistry registry = [] {
        Runtime::ComponentRegistry r;
        r.Register<Probe>("Probe")
            .Field("int", [](Probe&, const Runtime::SceneField& v) { (void)v.Int32(); })
            .Field("float", [](Probe&, const Runtime::SceneField& v) { (void)v.Float(); })
            .Field("bool", [](Probe&, const Runtime::SceneField& v) { (void)v.Bool(); })
            .Field("text", [](Probe&, const Runtime::SceneField& v) { (void)v.Text(); })
            .Field("vector", [](Probe&, const Runtime::SceneField& v) { (void)v.Vector3(); })
            .Field("colour", [](Probe&, const Runtime::SceneField& v) { (void)v.Colour(); })
            .Field("asset", [](Probe&, const Runtime::SceneField& v) { (void)v.AssetName(); })
            .Field("other", [](Probe& p, const Runtime::SceneField& v) { p.other = v.Reference<Probe>(); });
        return r;
    }();
    return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine::Scene scene;
    try {
        (void)Runtime::SceneDescription::Build(scene, text, Registry(), "fuzz.json");
    } catch (const Runtime::SceneDescriptionError& e) {
        Fuzz::Expect(std::string_view(e.what()).starts_with("Scene 'fuzz.json'"));
        scene.CollectDestroyed();
        Fuzz::Expect(scene.RootCount() == 0);
    }
    return 0;
}
