// The scene description's reader: objects in order with their components, fields set before each
// component is created, references between them, and errors that name where they are.
#include "host/SceneDescription.h"

#include "engine/assets/AssetReader.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "host/HostComponents.h"
#include "tests/host/HostTestSupport.h"

#include <string>
#include <vector>

namespace Brimwell::Runtime {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;

class Probe final : public Engine::Component {
public:
    std::int32_t number = 0;
    std::string text;
    Engine::Ref<Probe> other;
    std::int32_t numberAtCreate = -1;
    bool otherAtCreate = false;

protected:
    void OnCreate() override
    {
        numberAtCreate = number;
        otherAtCreate = static_cast<bool>(other);
    }
};

class Marker final : public Engine::Component {};

ComponentRegistry TestRegistry()
{
    ComponentRegistry registry;
    registry.Register<Probe>("Probe")
        .Field("number", [](Probe& p, const SceneField& v) { p.number = v.Int32(); })
        .Field("text", [](Probe& p, const SceneField& v) { p.text = v.Text(); })
        .Field("other", [](Probe& p, const SceneField& v) { p.other = v.Reference<Probe>(); });
    registry.Register<Marker>("Marker");
    RegisterHostComponents(registry);
    return registry;
}

class SceneDescriptionTest : public Testing::HostTest {
protected:
    ComponentRegistry registry = TestRegistry();
};

TEST_F(SceneDescriptionTest, BuildsObjectsInOrderWithFieldsSetBeforeCreation)
{
    const auto roots = SceneDescription::Build(scene, R"({"objects": [
        {"name": "A", "position": [1, 2], "components": [{"type": "Probe", "number": 7, "other": "B/Child"}],
         "children": [{"name": "Inner", "active": false, "components": [{"type": "Marker"}]}]},
        {"name": "B", "children": [{"name": "Child", "position": [0, 0, 3],
                                    "components": [{"type": "Marker"}, {"type": "Probe", "text": "here"}]}]}
    ]})", registry, "test");
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->Name(), "A");
    EXPECT_EQ(roots[1]->Name(), "B");
    Probe* a = roots[0]->Get<Probe>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->numberAtCreate, 7) << "fields are there when the component is created";
    EXPECT_TRUE(a->otherAtCreate) << "so are references, even to components made after it";
    Engine::SceneObject* child = scene.FindPath("B/Child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(a->other.Get(), child->Get<Probe>());
    EXPECT_EQ(child->Get<Probe>()->text, "here");
    EXPECT_EQ(child->Transform().LocalPosition().z, 3.0f);
    EXPECT_EQ(roots[0]->Transform().LocalPosition().y, 2.0f);
    Engine::SceneObject* inner = scene.FindPath("A/Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(inner->IsActiveSelf());
    ASSERT_NE(inner->Get<Marker>(), nullptr);
    EXPECT_FALSE(inner->Get<Marker>()->IsActiveAndEnabled());
}

TEST_F(SceneDescriptionTest, AnErrorNamesWhereItIsAndLeavesTheSceneAsItWas)
{
    struct Case {
        const char* text;
        std::vector<const char*> named;
    };
    const std::vector<Case> cases{
        {R"({"objects": [{"name": "A"}, {"name": "Input", "components": [{"type": "Joystick"}]}]})",
         {"object 'Input'", "unknown component type 'Joystick'"}},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "nubmer": 1}]}]}]})",
         {"object 'A/B'", "component 'Probe'", "unknown field 'nubmer'"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": "seven"}]}]})",
         {"object 'A'", "component 'Probe'", "field 'number'", "whole number"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "Nowhere"}]}]})",
         {"field 'other'", "'Nowhere'"}},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "B"}]}, {"name": "B"}]})",
         {"field 'other'", "'B'"}},
        {R"({"objects": [{"name": "A", "colour": 1}]})", {"object 'A'", "'colour'"}},
        {R"({"objects": [{"components": []}]})", {"\"name\""}},
        {R"({"objects": [{"name": "A", "components": [{"number": 1}]}]})", {"object 'A'", "\"type\""}},
        {R"({"objects": [)", {"not JSON"}},
        {R"({"scene": []})", {"'scene'"}},
    };
    for (const Case& c : cases) {
        const std::size_t before = scene.RootCount();
        try {
            SceneDescription::Build(scene, c.text, registry, "scenes/test.json");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const SceneDescriptionError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("Scene 'scenes/test.json'"), std::string::npos) << message;
            for (const char* part : c.named) EXPECT_NE(message.find(part), std::string::npos) << message;
        }
        frames.Step();
        EXPECT_EQ(scene.RootCount(), before) << c.text;
    }
}

TEST_F(SceneDescriptionTest, ATypeIsRegisteredOnce)
{
    EXPECT_THROW(registry.Register<Marker>("Marker"), ArgumentError);
    EXPECT_TRUE(registry.Contains("GameBootstrap"));
    EXPECT_FALSE(registry.Contains("Joystick"));
}

TEST_F(SceneDescriptionTest, AnAssetThatCannotBeReadLeavesTheHostToRefuse)
{
    const std::string previousRoot = Engine::Assets::Root();
    Engine::Assets::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets");
    LogCapture log;
    const auto roots = SceneDescription::Build(scene, R"({"objects": [{"name": "Host", "components": [
        {"type": "GameBootstrap", "config": "config/missing.json", "stages": "stages/stages.json", "targetFrameRate": 30}]}]})",
                                               registry, "test");
    GameBootstrap* host = roots[0]->Get<GameBootstrap>();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->config, nullptr);
    ASSERT_NE(host->stages, nullptr);
    EXPECT_EQ(host->stages->Count(), 1000);
    EXPECT_EQ(host->targetFrameRate, 30);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "config/missing.json"));
    frames.Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, GameBootstrap::MissingAssetsError));
    EXPECT_EQ(GameBootstrap::Services(), nullptr);
    Engine::Assets::SetRoot(previousRoot);
}

}  // namespace
}  // namespace Brimwell::Runtime
