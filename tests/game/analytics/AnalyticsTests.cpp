/*
 * Checks the path of an analytics event from the Log helper through a service to what is finally
 * recorded. Log builds a parameter map from key and value pairs and hands it to the service, and
 * RecordingAnalyticsService keeps its own copy for the tests to inspect. The composite service
 * passes an event on to several targets and must keep going when one of them throws.
 * AnalyticsValue is tested separately, because a value's kind decides how it can be read back.
 */
#include "core/Errors.h"
#include "game/analytics/AnalyticsExtensions.h"
#include "game/analytics/CompositeAnalyticsService.h"
#include "game/analytics/NullAnalyticsService.h"
#include "game/analytics/RecordingAnalyticsService.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Brimwell::Analytics {
namespace {

using Keys = std::vector<std::string>;

TEST(AnalyticsLog, NullServiceIsANoOp)
{
    EXPECT_NO_THROW(AnalyticsExtensions::Log(nullptr, "stage_started", {{"stage_id", 1}}));
}

TEST(AnalyticsLog, RepeatedKeyKeepsItsFirstPlaceAndLastValue)
{
    RecordingAnalyticsService sink;
    AnalyticsExtensions::Log(&sink, "e", {{"a", 1}, {"b", 2}, {"a", 3}});
    ASSERT_EQ(sink.Events().size(), 1u);
    const auto& parameters = sink.Events()[0].second;
    // The third pair overwrites the value of "a" from 1 to 3 but does not move the key behind "b".
    EXPECT_EQ(parameters.Keys(), (Keys{"a", "b"}));
    EXPECT_EQ(parameters.Find("a")->AsInt(), 3);
    EXPECT_EQ(parameters.Find("b")->AsInt(), 2);
}

TEST(AnalyticsValue, EachLiteralKeepsItsKindAndText)
{
    struct Case {
        AnalyticsValue value;
        AnalyticsValue::Kind kind;
        const char* text;
    };
    // The text form can hide the kind: 12 and 12.0 both print "12", so kind and text are compared
    // separately. Booleans print with a capital letter.
    const Case cases[] = {
        {AnalyticsValue(12), AnalyticsValue::Kind::Int, "12"},
        {AnalyticsValue(-7), AnalyticsValue::Kind::Int, "-7"},
        // A string literal must stay a text: with a plain variant it would become a boolean.
        {AnalyticsValue("quit"), AnalyticsValue::Kind::Text, "quit"},
        {AnalyticsValue(std::string("VeryHard")), AnalyticsValue::Kind::Text, "VeryHard"},
        {AnalyticsValue(12.0), AnalyticsValue::Kind::Double, "12"},
        {AnalyticsValue(12.5), AnalyticsValue::Kind::Double, "12.5"},
        {AnalyticsValue(true), AnalyticsValue::Kind::Bool, "True"},
        {AnalyticsValue(false), AnalyticsValue::Kind::Bool, "False"},
        {AnalyticsValue(), AnalyticsValue::Kind::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.GetKind(), c.kind);
        EXPECT_EQ(c.value.ToString(), c.text);
    }
    // The typed getters do not convert: the text "12" is not parsed as a number, and 1 does not
    // pass for true.
    EXPECT_THROW((void)AnalyticsValue("12").AsInt(), InvalidOperationError);
    EXPECT_THROW((void)AnalyticsValue(1).AsBool(), InvalidOperationError);
}

TEST(RecordingAnalyticsService, CopiesParametersAndCountsByExactName)
{
    RecordingAnalyticsService sink;
    // An event logged with a null map is recorded with an empty one, so readers of Events() need
    // no null check.
    sink.LogEvent("game_started", nullptr);
    AnalyticsParameterMap parameters;
    parameters.Set("stage_id", 4);
    sink.LogEvent("stage_started", &parameters);
    parameters.Set("stage_id", 5);  // the recorded copy must not follow
    sink.LogEvent("stage_started", &parameters);

    ASSERT_EQ(sink.Events().size(), 3u);
    EXPECT_TRUE(sink.Events()[0].second.Empty());
    EXPECT_EQ(sink.Events()[1].second.Find("stage_id")->AsInt(), 4);
    // Last returns the newest event of that name, here the one with 5, and null if there is none.
    EXPECT_EQ(sink.Last("stage_started")->Find("stage_id")->AsInt(), 5);
    EXPECT_EQ(sink.Count("stage_started"), 2);
    EXPECT_EQ(sink.Count("Stage_Started"), 0);
    EXPECT_EQ(sink.Count("never_logged"), 0);
    EXPECT_EQ(sink.Last("never_logged"), nullptr);
}

class ThrowingSink final : public IAnalyticsService {
public:
    void LogEvent(std::string_view, const AnalyticsParameterMap*) override { throw std::runtime_error("sink down"); }
};

TEST(CompositeAnalyticsService, AFailingTargetDoesNotStopTheOthers)
{
    auto first = std::make_shared<ThrowingSink>();
    auto second = std::make_shared<RecordingAnalyticsService>();
    // The failing target comes first and a null one second, so the recorder is reached only if the
    // composite gets past both.
    CompositeAnalyticsService composite({first, nullptr, second});
    std::vector<std::string> errors;
    // The handler gets an exception_ptr, which has to be rethrown before its message can be read.
    composite.OnError = [&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            errors.emplace_back(e.what());
        }
    };

    AnalyticsExtensions::Log(&composite, "hint_used", {{"stage_id", 3}, {"payment", "coins"}});
    ASSERT_EQ(second->Count("hint_used"), 1);
    EXPECT_EQ(second->Events()[0].second.Keys(), (Keys{"stage_id", "payment"}));
    // A single entry also shows that the null target was skipped without being reported as an
    // error.
    EXPECT_EQ(errors, (std::vector<std::string>{"sink down"}));

    composite.OnError = nullptr;  // without a handler the error is dropped
    EXPECT_NO_THROW(composite.LogEvent("hint_used", nullptr));
    EXPECT_EQ(second->Count("hint_used"), 2);
}

TEST(CompositeAnalyticsService, WithoutTargetsAcceptsEverything)
{
    CompositeAnalyticsService composite;
    EXPECT_NO_THROW(composite.LogEvent("e", nullptr));
    NullAnalyticsService null;
    EXPECT_NO_THROW(AnalyticsExtensions::Log(&null, "e", {{"k", true}}));
}

}  // namespace
}  // namespace Brimwell::Analytics
