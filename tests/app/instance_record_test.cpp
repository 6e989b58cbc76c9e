/*
 * Covers the record a running instance leaves of its port, process id and version, and how a later
 * start judges that record and the raw HTTP replies. Badly typed data is treated as absent rather
 * than as an error.
 */
#include "app/instance_record.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vq::app {
namespace {

using base::Json;

TEST(InstanceRecord, IsWrittenInItsOrder) {
  EXPECT_EQ(make_instance_record(8765, 512).dump(), R"({"port":8765,"pid":512,"version":"2.3.107"})");
}

TEST(InstanceRecord, PortMustBeANonNegativeInteger) {
  EXPECT_FALSE(recorded_instance(std::nullopt));
  EXPECT_FALSE(recorded_instance(Json::array()));
  EXPECT_FALSE(recorded_instance(Json{{"port", "8765"}}));
  EXPECT_FALSE(recorded_instance(Json{{"port", -1}}));
  // Even a whole-valued float is refused: the JSON type must be integer.
  EXPECT_FALSE(recorded_instance(Json{{"port", 8765.0}}));
  // The port is kept in 16 bits, so 65536 + 8765 = 74301 wraps to 8765.
  const auto instance = recorded_instance(Json{{"port", 65536 + 8765}, {"version", "2.3.100"}});
  ASSERT_TRUE(instance);
  EXPECT_EQ(instance->port, 8765);
  EXPECT_EQ(instance->version, "2.3.100");
  // A version that is not text is dropped, but the port still counts.
  EXPECT_FALSE(recorded_instance(Json{{"port", 8765}, {"version", 2}})->version);
}

TEST(InstanceRecord, ExitDeletesOnlyItsOwnRecord) {
  EXPECT_TRUE(record_is_of_process(Json{{"port", 1}, {"pid", 512}}, 512));
  EXPECT_FALSE(record_is_of_process(Json{{"pid", 513}}, 512));
  EXPECT_FALSE(record_is_of_process(Json{{"pid", "512"}}, 512));
  EXPECT_FALSE(record_is_of_process(std::nullopt, 512));
}

TEST(InstanceRecord, OurAnswerHoldsTheDisplayName) {
  EXPECT_TRUE(answer_is_ours("HTTP/1.1 200 OK\r\n\r\n<title>VQ Control</title>"));
  EXPECT_FALSE(answer_is_ours("HTTP/1.1 200 OK\r\n\r\nsomething else"));
  EXPECT_FALSE(answer_is_ours(""));
}

TEST(InstanceRecord, OnlyAnOkFalseBodyRefusesTheShow) {
  const std::string_view head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n";
  EXPECT_TRUE(show_was_refused(std::string(head) + "{\"ok\":false}"));
  // Only a literal false refuses: the number 0, an array, broken JSON and an empty body do not.
  for (const std::string_view body : {"{\"ok\":true}", "", "{\"ok\":", "[false]", "{\"ok\":0}"})
    EXPECT_FALSE(show_was_refused(std::string(head) + std::string(body))) << body;
  EXPECT_FALSE(show_was_refused(""));
  EXPECT_FALSE(show_was_refused("{\"ok\":false}")) << "a body without a head is no reply";
}

}  // namespace
}  // namespace vq::app
