/*
 * Tests MCPServer, which answers JSON-RPC messages. handleLine turns one line into an optional
 * reply, and serve reads lines from one descriptor and writes each reply as a line to another. The
 * fixture's server has three tools: one echoes its arguments and counts its calls, one throws
 * ToolError and one answers NaN; a switch read from allowed decides whether tools may run. The
 * tests pin silence for notifications, parse and request errors with their ids, the initialize
 * version choice, tool listing and calls, and the line-length limit.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <thread>

#include "TandorAssistant/LineReader.hpp"
#include "TandorAssistant/MCPServer.hpp"
#include "TandorAssistant/ToolError.hpp"

namespace tandor {
namespace {

class MCPServerTests : public ::testing::Test {
  protected:
    // The last constructor argument is the switch, a lambda that reads allowed through this each
    // time it is asked, so tests can flip it after construction. The fail tool's false fifth field
    // shows up as readOnlyHint false in the listing test.
    MCPServer server{"tandor",
                     "1.2.3",
                     "Read the docs.",
                     {{"echo", "Echo", "Answers its arguments.", JSONValue::object({}), true,
                       [this](const JSONValue& arguments) {
                           // calls counts the real runs of echo, so a test can prove whether a
                           // call was dispatched or not.
                           ++calls;
                           return arguments;
                       }},
                      {"fail", "Fail", "Fails.", JSONValue::object({}), false,
                       [](const JSONValue&) -> JSONValue { throw ToolError("Broken."); }},
                      {"nan", "NaN", "Answers no JSON.", JSONValue::object({}), true,
                       [](const JSONValue&) { return JSONValue::number(NAN); }}},
                     [this] { return allowed; }};
    bool allowed = true;
    int calls = 0;

    std::string reply(std::string_view line) { return server.handleLine(line).value_or("<none>"); }
};

TEST_F(MCPServerTests, LinesThatGetNoReplyRunNothing) {
    // A line without an id is a notification and gets no reply, even when its method is missing,
    // unknown or not a string. Blank and whitespace-only lines are skipped too, and a tools/call
    // notification must not run echo.
    for (const std::string_view line :
         {"", "   ", "\t\r", "{}", R"({"method":"ping"})", R"({"jsonrpc":"2.0","method":"x"})",
          R"({"method":"tools/call","params":{"name":"echo"}})", R"({"method":5})"}) {
        EXPECT_EQ(reply(line), "<none>") << line;
    }
    EXPECT_EQ(calls, 0) << "a notification of tools/call runs nothing";
}

TEST_F(MCPServerTests, WhatIsNoJSONObjectIsAParseErrorAndTheServerGoesOn) {
    const std::string parseError =
        R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})";
    // Anything that does not decode to a single JSON object gets -32700 with a null id, since no
    // id can be read from it. This covers bad text, an unfinished object, arrays (a batch among
    // them) and scalars. The ping afterwards shows the server still answers.
    for (const std::string_view line :
         {"nonsense", "{\"id\":1,", "[]", R"([{"jsonrpc":"2.0","id":1,"method":"ping"}])", "\"x\"",
          "7", "true", "null", "{\"id\":1,\"method\":\"\xff\"}", "\xc3\x28"}) {
        EXPECT_EQ(reply(line), parseError) << line;
    }
    EXPECT_EQ(reply(R"({"id":1,"method":"ping"})"), R"({"id":1,"jsonrpc":"2.0","result":{}})");
}

// A line within the length limit that goes past another bound says which.
TEST_F(MCPServerTests, ALineTooDeepOrTooFullSaysSoInItsParseError) {
    // These lines stay just under the length limit, so the nesting or count bound is what trips
    // rather than the line limit. In the first case half the length opens arrays and half closes
    // them, far past 256 levels. full holds maximumPieces + 1 zeros in one array, already past the
    // count bound before the enclosing objects are added.
    const std::size_t nearTheLimit = MCPServer::maximumLineLength - 16;
    std::string full = "[0";
    for (std::size_t count = 1; count <= JSONValue::maximumPieces; ++count) {
        full += ",0";
    }
    full += "]";
    const struct {
        std::string line;
        std::string reason;
    } cases[] = {
        {std::string(nearTheLimit / 2, '[') + std::string(nearTheLimit / 2, ']'),
         "a message is nested more than 256 levels deep"},
        {R"({"id":1,"method":"ping","params":{"x":)" + full + "}}",
         "a message holds more than 100000 values and keys"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(reply(each.line), R"({"error":{"code":-32700,"message":"Parse error: )" +
                                        each.reason + R"("},"id":null,"jsonrpc":"2.0"})")
            << each.reason;
    }
}

// Once an id can be read, error replies echo it. A missing or non-string method is -32600, and an
// unknown method is -32601 with its name. Method names match case-sensitively, so Ping is unknown.
TEST_F(MCPServerTests, ErrorRepliesCarryTheRequestId) {
    const struct {
        std::string_view line;
        std::string_view expected;
    } cases[] = {
        {R"({"id":7})",
         R"({"error":{"code":-32600,"message":"Invalid request"},"id":7,"jsonrpc":"2.0"})"},
        {R"({"id":7,"method":3})",
         R"({"error":{"code":-32600,"message":"Invalid request"},"id":7,"jsonrpc":"2.0"})"},
        {R"({"id":8,"method":"resources/list"})",
         R"({"error":{"code":-32601,"message":"Method not found: resources/list"},"id":8,"jsonrpc":"2.0"})"},
        {R"({"id":9,"method":"Ping"})",
         R"({"error":{"code":-32601,"message":"Method not found: Ping"},"id":9,"jsonrpc":"2.0"})"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(reply(each.line), each.expected) << each.line;
    }
}

TEST_F(MCPServerTests, EchoesTheIdUnchanged) {
    // The id comes back exactly as given, whatever its JSON kind, including 1.5, null and an
    // object.
    for (const std::string_view id : {"\"a\"", "0", "1", "1.5", "null", "-2", "{\"x\":[1]}"}) {
        EXPECT_EQ(reply(R"({"method":"ping","id":)" + std::string(id) + "}"),
                  R"({"id":)" + std::string(id) + R"(,"jsonrpc":"2.0","result":{}})");
    }
}

TEST_F(MCPServerTests, InitializeAgreesOnASupportedVersion) {
    const struct {
        std::string_view params;
        std::string_view version;
    } cases[] = {
        {R"({"protocolVersion":"2024-11-05"})", "2024-11-05"},
        {R"({"protocolVersion":"2025-03-26"})", "2025-03-26"},
        {R"({"protocolVersion":"1999-01-01"})", "2025-06-18"},
        {R"({"protocolVersion":20241105})", "2025-06-18"},
        {R"([1])", "2025-06-18"},
    };
    // A supported version is echoed back. An unsupported version, a version that is not a string,
    // or params that are not an object all get the server's default. The result also carries the
    // constructor's instructions, name and version, and the tools capability with listChanged
    // false, all with sorted keys.
    for (const auto& each : cases) {
        const auto text =
            reply(R"({"id":1,"method":"initialize","params":)" + std::string(each.params) + "}");
        EXPECT_EQ(
            text,
            R"({"id":1,"jsonrpc":"2.0","result":{"capabilities":{"tools":{"listChanged":false}},"instructions":"Read the docs.","protocolVersion":")" +
                std::string(each.version) +
                R"(","serverInfo":{"name":"tandor","version":"1.2.3"}}})");
    }
}

TEST_F(MCPServerTests, ListsEveryToolWithItsAnnotations) {
    // Tools are listed in constructor order, so index 1 is fail. Its annotations repeat the title,
    // turn its false flag into readOnlyHint, and set destructiveHint and openWorldHint to false.
    const auto listed = JSONValue::decode(reply(R"({"id":1,"method":"tools/list"})"));
    const auto& tools = *(*(*listed["result"])["tools"]).arrayValue();
    ASSERT_EQ(tools.size(), 3U);
    EXPECT_EQ(tools[1], JSONValue::object({{"name", "fail"},
                                           {"title", "Fail"},
                                           {"description", "Fails."},
                                           {"inputSchema", JSONValue::object({})},
                                           {"annotations", JSONValue::object({
                                                               {"title", "Fail"},
                                                               {"readOnlyHint", false},
                                                               {"destructiveHint", false},
                                                               {"openWorldHint", false},
                                                           })}}));
}

TEST_F(MCPServerTests, CallWithoutAValidToolNameIsUnknownEvenWithTheSwitchOff) {
    // With the switch off, every one of these calls still gets -32602 Unknown tool: no params,
    // empty or array params, a non-string name, the title in place of the name, or an unknown
    // name. So the name is checked before the switch.
    allowed = false;
    const std::string unknown =
        R"({"error":{"code":-32602,"message":"Unknown tool"},"id":1,"jsonrpc":"2.0"})";
    for (const std::string_view params :
         {"", R"(,"params":{})", R"(,"params":[])", R"(,"params":{"name":5})",
          R"(,"params":{"name":"Echo"})", R"(,"params":{"name":"nope"})"}) {
        EXPECT_EQ(reply(R"({"id":1,"method":"tools/call")" + std::string(params) + "}"), unknown)
            << params;
    }
}

TEST_F(MCPServerTests, TheSwitchIsAskedAtEveryCall) {
    // The switch is read at each call. While it is off, echo does not run and the result is an
    // isError text that asks the user to turn the assistant on. Once it is back on, the same call
    // runs echo once. The off reply is compared after decoding, so only its content counts.
    const std::string call = R"({"id":1,"method":"tools/call","params":{"name":"echo"}})";
    allowed = false;
    EXPECT_EQ(
        JSONValue::decode(reply(call)),
        JSONValue::decode(
            R"({"id":1,"jsonrpc":"2.0","result":{"content":[{"type":"text","text":"The AI assistant is turned off in Tandor. Ask the user to turn it on in Tandor → AI assistant."}],"isError":true}})"));
    EXPECT_EQ(calls, 0);
    allowed = true;
    EXPECT_EQ(reply(call),
              R"({"id":1,"jsonrpc":"2.0","result":{"content":[{"text":"{}","type":"text"}]}})")
        << "no arguments reach the tool as an empty object, and success has no isError";
    EXPECT_EQ(calls, 1);
}

TEST_F(MCPServerTests, ToolResultsAndFailuresAreText) {
    // A tool's result is sent as pretty JSON text with sorted keys and two-space indentation, and
    // array arguments reach the tool unchanged. A ToolError becomes its description with isError
    // true. An answer that cannot be written, such as NaN, becomes a fixed message with isError
    // true.
    const auto echoed = JSONValue::decode(reply(
        R"({"id":1,"method":"tools/call","params":{"name":"echo","arguments":{"path":"/a/b","n":[1,2]}}})"));
    const auto& text = *(*(*(*echoed["result"])["content"]).arrayValue())[0]["text"];
    EXPECT_EQ(*text.stringValue(), "{\n  \"n\": [\n    1,\n    2\n  ],\n  \"path\": \"/a/b\"\n}");

    const auto arrayArguments =
        reply(R"({"id":1,"method":"tools/call","params":{"name":"echo","arguments":[null]}})");
    EXPECT_NE(arrayArguments.find(R"("text":"[\n  null\n]")"), std::string::npos) << arrayArguments;

    EXPECT_EQ(
        reply(R"({"id":2,"method":"tools/call","params":{"name":"fail"}})"),
        R"({"id":2,"jsonrpc":"2.0","result":{"content":[{"text":"Broken.","type":"text"}],"isError":true}})");
    EXPECT_EQ(
        reply(R"({"id":3,"method":"tools/call","params":{"name":"nan"}})"),
        R"({"id":3,"jsonrpc":"2.0","result":{"content":[{"text":"The answer could not be written as JSON.","type":"text"}],"isError":true}})");
}

// Feeds text to serve() through a pipe and returns what it wrote.
std::string served(const MCPServer& server, const std::string& input) {
    int in[2];
    int out[2];
    EXPECT_EQ(::pipe(in), 0);
    EXPECT_EQ(::pipe(out), 0);
    // Writing and reading run on their own threads so that neither pipe fills up and blocks serve.
    // Closing in[1] after the write is what gives serve the end of its input.
    std::thread writer([&] {
        EXPECT_EQ(::write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
        ::close(in[1]);
    });
    std::string output;
    std::thread reader([&] {
        char buffer[4096];
        for (ssize_t count; (count = ::read(out[0], buffer, sizeof buffer)) > 0;) {
            output.append(buffer, static_cast<std::size_t>(count));
        }
    });
    server.serve(in[0], out[1]);
    ::close(out[1]);
    // out[1] is closed before the joins so that the reader sees end of file; otherwise reader.join
    // would wait forever.
    writer.join();
    reader.join();
    ::close(in[0]);
    ::close(out[0]);
    return output;
}

TEST_F(MCPServerTests, ServesOneReplyLinePerRequestLine) {
    const std::string ping1 = R"({"id":1,"jsonrpc":"2.0","result":{}})";
    const std::string ping2 = R"({"id":2,"jsonrpc":"2.0","result":{}})";
    // A CRLF ending counts as a line break, the blank line gets no reply and [] gets a parse
    // error. The last line needs no trailing newline, and each reply ends with one. Empty input
    // produces empty output.
    EXPECT_EQ(
        served(server, "{\"id\":1,\"method\":\"ping\"}\r\n\n[]\n{\"id\":2,\"method\":\"ping\"}"),
        ping1 + "\n" +
            R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})" +
            "\n" + ping2 + "\n");
    EXPECT_EQ(served(server, ""), "");
}

TEST(LineReaderTests, ALineBeyondTheLimitIsReportedOnceAndDropped) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string input = "abcd\n12345\n\nab\n123456789";
    ASSERT_EQ(::write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(ends[1]);
    // With a limit of 4 bytes, abcd fits exactly. 12345 is one byte over and comes back as a
    // single tooLong line rather than in pieces. The empty line is kept, and the unterminated
    // 123456789 at the end is still reported as too long.
    LineReader reader(ends[0], 4);
    std::vector<std::string> lines;
    while (const auto line = reader.next()) {
        lines.push_back(line->tooLong ? "<too long>" : line->text);
    }
    ::close(ends[0]);
    EXPECT_EQ(lines, (std::vector<std::string>{"abcd", "<too long>", "", "ab", "<too long>"}));
}

TEST_F(MCPServerTests, ALineBeyondTheLimitIsAParseErrorAndTheServerGoesOn) {
    // A ping of exactly size bytes, padded inside its params.
    const auto ping = [](int id, std::size_t size) {
        // Only the padding changes with size. For id 3 and size 64, the head is 39 bytes and the
        // tail 3, so the run of 'a' is 22 long.
        const std::string head =
            R"({"id":)" + std::to_string(id) + R"(,"method":"ping","params":{"x":")";
        const std::string tail = R"("}})";
        return head + std::string(size - head.size() - tail.size(), 'a') + tail;
    };
    const auto pong = [](int id) {
        return R"({"id":)" + std::to_string(id) + R"(,"jsonrpc":"2.0","result":{}})";
    };
    const std::string tooLong =
        R"({"error":{"code":-32700,"message":"Parse error: a message is longer than 4 MiB"},"id":null,"jsonrpc":"2.0"})";
    const std::size_t limit = MCPServer::maximumLineLength;
    // Ping 1 is exactly at the limit and is answered. Ping 2 at 5 MiB and ping 4 one byte over the
    // limit are refused with the size parse error. Ping 3 between them shows the server goes on
    // after an over-long line.
    const std::string input = ping(1, limit) + "\n" + ping(2, std::size_t{5} << 20) + "\n" +
                              ping(3, 64) + "\n" + ping(4, limit + 1);
    EXPECT_EQ(served(server, input),
              pong(1) + "\n" + tooLong + "\n" + pong(3) + "\n" + tooLong + "\n");
}

}  // namespace
}  // namespace tandor
