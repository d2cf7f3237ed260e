// The scene description's reader: objects in order with their components, fields set before each
// component is created, references between them, and errors that name where they are.
#include "host/SceneDescription.h"

#include "engine/assets/AssetReader.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "host/HostComponents.h"
#include "tests/host/HostTestSupport.h"
#include "tests/host/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Brimwell::Runtime {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;

// Copies its fields in OnCreate, so a test can tell what was set before creation from what was set
// later. Reading the fields after Build would not show the difference.
class Probe final : public Engine::Component {
public:
    std::int32_t number = 0;
    std::string text;
    Engine::Ref<Probe> other;
    // Starts at -1 while `number` starts at 0, so a copy of the default can be told from an
    // OnCreate that did not run.
    std::int32_t numberAtCreate = -1;
    bool otherAtCreate = false;

protected:
    void OnCreate() override
    {
        numberAtCreate = number;
        otherAtCreate = static_cast<bool>(other);
    }
};

// Has no fields or behaviour; it serves where just the presence, type or enabled state of a
// component matters.
class Marker final : public Engine::Component {};

// Each Field call ties a JSON key to a setter, and the setter picks the conversion: Int32, Text or
// Reference. The conversion is where a value of the wrong kind fails, as with "seven" for `number`
// in the error cases.
ComponentRegistry TestRegistry()
{
    ComponentRegistry registry;
    registry.Register<Probe>("Probe")
        .Field("number", [](Probe& p, const SceneField& v) { p.number = v.Int32(); })
        .Field("text", [](Probe& p, const SceneField& v) { p.text = v.Text(); })
        .Field("other", [](Probe& p, const SceneField& v) { p.other = v.Reference<Probe>(); });
    registry.Register<Marker>("Marker");
    // Adds the host's own types, among them GameBootstrap, which the asset tests build.
    RegisterHostComponents(registry);
    return registry;
}

class SceneDescriptionTest : public Testing::HostTest {
protected:
    // GoogleTest makes a new fixture for each test, so every test starts with a fresh registry and
    // registrations do not carry over.
    ComponentRegistry registry = TestRegistry();
};

TEST_F(SceneDescriptionTest, BuildsObjectsInOrderWithFieldsSetBeforeCreation)
{
    // A's probe refers to B/Child, which comes later in the text, so the reference can be set
    // before A's OnCreate just if all the objects and components exist by then. The result holds
    // the top-level objects A and B; Inner and Child are reached through the scene.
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
    // The path names an object, and the type asked for picks the component: Child carries a Marker
    // first, yet the reference lands on its Probe.
    EXPECT_EQ(a->other.Get(), child->Get<Probe>());
    EXPECT_EQ(child->Get<Probe>()->text, "here");
    EXPECT_EQ(child->Transform().LocalPosition().z, 3.0f);
    // A position may have two numbers: [1, 2] gives y = 2.
    EXPECT_EQ(roots[0]->Transform().LocalPosition().y, 2.0f);
    Engine::SceneObject* inner = scene.FindPath("A/Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(inner->IsActiveSelf());
    ASSERT_NE(inner->Get<Marker>(), nullptr);
    // The Marker was not disabled itself; it counts as inactive because its object Inner is.
    EXPECT_FALSE(inner->Get<Marker>()->IsActiveAndEnabled());
}

TEST_F(SceneDescriptionTest, AnErrorNamesWhereItIsAndLeavesTheSceneAsItWas)
{
    // `named` lists the parts the message must contain, in any position, so the wording between
    // them can change without breaking the test.
    struct Case {
        const char* text;
        std::vector<const char*> named;
    };
    // The cases go from a wrong component type through wrong fields to text that is not JSON. A
    // nested object is named by its path, 'A/B'. The two reference cases differ: 'Nowhere' matches
    // no object, while 'B' exists but has no Probe. Several cases put a valid object A before the
    // bad part, which would show up in the root count if it were left behind.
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
        // Taken anew for each case, so a root left by one case is reported there and does not fail
        // the cases after it.
        const std::size_t before = scene.RootCount();
        try {
            // The last argument is just the name that messages give the scene; the text comes from
            // c.text and no such file is opened.
            SceneDescription::Build(scene, c.text, registry, "scenes/test.json");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const SceneDescriptionError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("Scene 'scenes/test.json'"), std::string::npos) << message;
            for (const char* part : c.named) EXPECT_NE(message.find(part), std::string::npos) << message;
        }
        // The count is compared after a frame step, so the scene is judged once that frame's work
        // is done and not in the middle of a failed build.
        frames.Step();
        EXPECT_EQ(scene.RootCount(), before) << c.text;
    }
}

TEST_F(SceneDescriptionTest, ATypeIsRegisteredOnce)
{
    // TestRegistry has already registered Marker, so this second registration under the same name
    // must throw, not replace the first.
    EXPECT_THROW(registry.Register<Marker>("Marker"), ArgumentError);
    EXPECT_TRUE(registry.Contains("GameBootstrap"));
    EXPECT_FALSE(registry.Contains("Joystick"));
}

TEST_F(SceneDescriptionTest, AnAssetThatCannotBeReadLeavesTheHostToRefuse)
{
    // The asset root is shared by all loads, so the test remembers the old one and puts it back at
    // the end.
    const std::string previousRoot = Engine::Assets::Root();
    Engine::Assets::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets");
    LogCapture log;
    const auto roots = SceneDescription::Build(scene, R"({"objects": [{"name": "Host", "components": [
        {"type": "GameBootstrap", "config": "config/missing.json", "stages": "stages/stages.json", "targetFrameRate": 30}]}]})",
                                               registry, "test");
    GameBootstrap* host = roots[0]->Get<GameBootstrap>();
    ASSERT_NE(host, nullptr);
    // A missing asset is not a description error: Build logs it, leaves the field null and goes on
    // to set the remaining fields, as the loaded stages and the frame rate of 30 show.
    EXPECT_EQ(host->config, nullptr);
    ASSERT_NE(host->stages, nullptr);
    EXPECT_EQ(host->stages->Count(), 1000);
    EXPECT_EQ(host->targetFrameRate, 30);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "config/missing.json"));
    // The host's refusal comes with the first frame, not with Build: it logs MissingAssetsError
    // and publishes no services.
    frames.Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, GameBootstrap::MissingAssetsError));
    EXPECT_EQ(GameBootstrap::Services(), nullptr);
    Engine::Assets::SetRoot(previousRoot);
}


// Preloading walks the description for the fields that name an asset and have a preloader: every
// object at every depth, only plain asset names, never a failure of its own.
TEST_F(SceneDescriptionTest, PreloadStartsWhatTheFieldsNameAndStaysQuietOnBadDescriptions)
{
    std::vector<std::string> started;
    ComponentRegistry preloading;
    // Preload applies to the field declared just before it, here `text`. The field `number` has no
    // preloader, so its value 3 starts nothing.
    preloading.Register<Probe>("Probe")
        .Field("text", [](Probe& p, const SceneField& v) { p.text = v.Text(); })
        .Preload([&](const std::string& asset) { started.push_back(asset); })
        .Field("number", [](Probe& p, const SceneField& v) { p.number = v.Int32(); });
    Testing::TempFolder assets;
    // std::ofstream does not create folders, so "scenes" must exist before `write` is used.
    std::filesystem::create_directories(assets.File("scenes"));
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(assets.File("scenes/" + name)) << text;
    };
    write("good.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "text": "stages/a.json", "number": 3}],
         "children": [{"name": "B", "children": [{"name": "C", "components": [{"type": "Probe", "text": "art/c.json"}]}]}]},
        {"name": "D", "components": [{"type": "Probe", "text": 7}, {"type": "Probe", "text": "../outside.json"},
                                     {"type": "Unknown", "text": "x.json"}, {"type": "Probe"}]}]})");
    write("broken.json", R"({"objects": [{"name": "A", "components": [)");
    write("list.json", R"([1, 2])");
    const std::string previousRoot = Engine::Assets::Root();
    Engine::Assets::SetRoot(assets.Path());
    // Two names qualify: stages/a.json on A and art/c.json on C, two levels below A. D adds none:
    // 7 is not a text, ../outside.json leaves the asset root, Unknown is not registered and the
    // last Probe has no text.
    EXPECT_EQ(SceneDescription::Preload("scenes/good.json", preloading), 2);
    EXPECT_EQ(started, (std::vector<std::string>{"stages/a.json", "art/c.json"}));
    started.clear();
    // Three ways to fail: text that does not parse, valid JSON whose top level is a list, and a
    // file that does not exist. Each gives 0 and logs nothing; the capture is made inside the loop
    // so that each count starts from zero.
    for (const char* bad : {"scenes/broken.json", "scenes/list.json", "scenes/missing.json"}) {
        LogCapture log;
        EXPECT_EQ(SceneDescription::Preload(bad, preloading), 0) << bad;
        EXPECT_EQ(log.Count(), 0u) << bad;
    }
    EXPECT_TRUE(started.empty());
    Engine::Assets::SetRoot(previousRoot);
}

// A preloaded asset is what the scene's field gets; what its load found is logged once, by the taker,
// exactly as a load without a preload logs it.
TEST_F(SceneDescriptionTest, PreloadedHostAssetsAreTakenAndTheirErrorsLoggedOnceOnBuilding)
{
    Testing::TempFolder assets;
    std::filesystem::create_directories(assets.File("stages"));
    std::filesystem::create_directories(assets.File("config"));
    std::ofstream(assets.File("stages/broken.json")) << "{ not json";
    // The shipped configuration is copied so that one asset loads and the other fails; the test
    // can then see both outcomes of a preload in one build.
    std::filesystem::copy_file(std::string(BRIMWELL_SOURCE_DIR) + "/assets/config/game.json", assets.File("config/game.json"));
    const std::string previousRoot = Engine::Assets::Root();
    Engine::Assets::SetRoot(assets.Path());
    const std::string description = R"({"objects": [{"name": "Host", "components": [
        {"type": "GameBootstrap", "config": "config/game.json", "stages": "stages/broken.json"}]}]})";
    std::ofstream(assets.File("scene.json")) << description;
    std::size_t errors = 0;
    {
        // The inner block ends this capture before the second one begins, so the two builds are
        // counted apart. `errors` is declared outside to carry the first count over.
        LogCapture log;
        // The result counts loads started, not loads that succeeded: the broken stage file is one
        // of the two.
        EXPECT_EQ(SceneDescription::Preload("scene.json", registry), 2);
        EXPECT_EQ(log.Count(), 0u) << "a preload reports nothing itself";
        const auto roots = SceneDescription::Build(scene, description, registry, "test");
        GameBootstrap* host = roots[0]->Get<GameBootstrap>();
        ASSERT_NE(host, nullptr);
        ASSERT_NE(host->config, nullptr);
        EXPECT_EQ(host->stages, nullptr);
        errors = log.Count(LogLevel::Error);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "stages/broken.json"));
        // Removes the first host, so the second build is not made beside it.
        for (const auto& root : roots) root->Destroy();
    }
    // The same description without a preload logs the same.
    LogCapture log;
    const auto roots = SceneDescription::Build(scene, description, registry, "test");
    EXPECT_EQ(log.Count(LogLevel::Error), errors);
    // Equal counts alone would also hold if both builds logged the failure twice or not at all;
    // this pins the number to one.
    EXPECT_EQ(errors, 1u);
    for (const auto& root : roots) root->Destroy();
    Engine::Assets::SetRoot(previousRoot);
}

}  // namespace
}  // namespace Brimwell::Runtime
