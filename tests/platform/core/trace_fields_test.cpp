// A line built field by field reads exactly as one built with operator[].
#include <gtest/gtest.h>

#include <string_view>

#include "platform/core/trace_fields.h"

namespace bd {
namespace {

using traceFields::Json;

TEST(CoreTraceFields, ALineBuiltByAppendingReadsAsOneBuiltByName) {
    Json byName = Json::object();
    byName["frame"] = 12;
    byName["state"] = std::string_view("jumping");
    byName["pos"] = {0.5, -1.25, 3.0};
    byName["fever"] = false;
    byName["fade"] = Json();
    byName["hud"] = Json::object();
    byName["hud"]["power"] = 0.125;
    byName["events"] = Json::array({Json{{"type", "coin"}}});

    // Seven fields follow although 2 is passed, so the argument does not limit how many can be
    // appended.
    Json appended = traceFields::object(2);
    traceFields::append(appended, "frame", 12);
    traceFields::append(appended, "state", std::string_view("jumping"));
    traceFields::append(appended, "pos", traceFields::triple(0.5, -1.25, 3.0));
    traceFields::append(appended, "fever", false);
    traceFields::append(appended, "fade", Json());
    Json hud = traceFields::object(1);
    traceFields::append(hud, "power", 0.125);
    // The nested object is filled before it is moved in, since hud must not be relied on
    // afterwards.
    traceFields::append(appended, "hud", std::move(hud));
    traceFields::append(appended, "events", Json::array({traceFields::event("coin")}));

    // The text is compared as well as the value, since the promise is about how the line reads.
    EXPECT_EQ(appended.dump(), byName.dump());
    EXPECT_EQ(appended, byName);
}

}  // namespace
}  // namespace bd
