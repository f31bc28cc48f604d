/*
 * Compares the writer's output with exact strings, so a change of indent, comma or escape shows
 * here.
 */
#include "devtools/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(JsonWriterTest, NestsObjectsAndArraysWithCommasInPlace) {
    qe::JsonWriter w;
    w.beginObject();
    w.key("name").value("root");
    w.key("size").beginArray();
    w.value(640);
    w.value(1136.5);
    w.endArray();
    // numbers() keeps its list on one line, while beginArray gives each element its own.
    w.key("at").numbers({-0.0, 2.25});
    w.key("empty").beginArray();
    w.endArray();
    w.key("child").beginObject();
    w.key("visible").value(true);
    w.key("nothing").null();
    w.endObject();
    w.endObject();
    EXPECT_EQ(w.str(),
              "{\n  \"name\": \"root\",\n  \"size\": [\n    640,\n    1136.5\n  ],\n  \"at\": [0, 2.25],\n  "
              "\"empty\": [],\n"
              "  \"child\": {\n    \"visible\": true,\n    \"nothing\": null\n  }\n}");
}

TEST(JsonWriterTest, EscapesWhatJsonForbidsAndKeepsUtf8) {
    // The hex escape comes last because it would take in any hex digits after it.
    EXPECT_EQ(qe::JsonWriter::quote("a\"b\\c\nd\te\x01"), "\"a\\\"b\\\\c\\nd\\te\\u0001\"");
    EXPECT_EQ(qe::JsonWriter::quote("苹果"), "\"苹果\"");
}

TEST(JsonWriterTest, NonFiniteNumbersBecomeNullAndNegativeZeroIsZero) {
    qe::JsonWriter w;
    w.beginArray();
    w.value(std::nan(""));
    w.value(INFINITY);
    w.value(-0.0);
    // Widened to double this is 0.100000001..., so a float must be written with float precision.
    w.value(0.1f);
    w.endArray();
    EXPECT_EQ(w.str(), "[\n  null,\n  null,\n  0,\n  0.1\n]");
}

}  // namespace
