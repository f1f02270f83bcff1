// What one hostile protocol line just under the length limit costs the
// assistant server: a "tools/call" of propose_for_pile whose arguments are
// shaped to make the most work for the most bytes. Each shape runs in a child
// process of its own, so that its peak memory is its own; prints the time of
// the line and the memory it added at its peak.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "TandorAssistant/AssistantProposalStore.hpp"
#include "TandorAssistant/MCPServer.hpp"
#include "TandorAssistant/TandorAssistant.hpp"

namespace {

using tandor::MCPServer;

struct Shape {
    const char* name;
    // The arguments' JSON text up to about the given number of bytes.
    std::function<std::string(std::size_t)> arguments;
};

std::string repeated(const std::string& open, const std::string& piece, const std::string& close,
                     std::size_t bytes) {
    std::string text = open;
    while (text.size() + piece.size() + close.size() < bytes) {
        text += piece;
    }
    if (text.back() == ',') {
        text.pop_back();
    }
    return text + close;
}

const Shape shapes[] = {
    {"numbers", [](std::size_t bytes) { return repeated("{\"items\":[", "0,", "]}", bytes); }},
    {"empty strings",
     [](std::size_t bytes) { return repeated("{\"items\":[", "\"\",", "]}", bytes); }},
    {"empty objects",
     [](std::size_t bytes) { return repeated("{\"items\":[", "{},", "]}", bytes); }},
    {"empty arrays",
     [](std::size_t bytes) { return repeated("{\"items\":[", "[],", "]}", bytes); }},
    {"nested arrays",
     [](std::size_t bytes) {
         const std::size_t depth = (bytes - 16) / 2;
         return "{\"items\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
     }},
    {"distinct keys",
     [](std::size_t bytes) {
         std::string text = "{\"items\":[],\"x\":{";
         for (std::size_t key = 0; text.size() + 16 < bytes; ++key) {
             text += "\"" + std::to_string(key) + "\":0,";
         }
         text.back() = '}';
         return text + "}";
     }},
    // As many proposed items as the decoder takes, each with a path and a
    // reason, the rest of the line one long reason.
    {"items at bound",
     [](std::size_t bytes) {
         const std::string item = R"({"path":"~/a","reason":"r"},)";
         std::string text = "{\"items\":[";
         for (std::size_t index = 0; index < 19'990; ++index) {
             text += item;
         }
         text += R"({"path":"~/a","reason":")";
         text += std::string(bytes - text.size() - 8, 'r');
         return text + "\"}]}";
     }},
};

long peakKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void runShape(const Shape& shape, const std::string& home) {
    tandor::TandorAssistant assistant(home,
                                      tandor::AssistantProposalStore(home + "/proposals.json"));
    const MCPServer server = assistant.server("0", [] { return true; });
    const std::string head =
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"propose_for_pile",)"
        R"("arguments":)";
    const std::size_t room = MCPServer::maximumLineLength - head.size() - 8;
    const std::string line = head + shape.arguments(room) + "}}";
    const long before = peakKilobytes();
    const auto start = std::chrono::steady_clock::now();
    const auto reply = server.handleLine(line);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-14s %8zu bytes  %7.3f s  +%6.1f MB peak  %s\n", shape.name, line.size(), seconds,
                static_cast<double>(peakKilobytes() - before) / 1024.0,
                reply ? reply->substr(0, 60).c_str() : "(no reply)");
}

}  // namespace

int main() {
    char pattern[] = "/tmp/assistant-line-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string home = pattern;
    int failures = 0;
    for (const auto& shape : shapes) {
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child == 0) {
            runShape(shape, home);
            std::fflush(stdout);
            std::_Exit(0);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            std::printf("%-14s failed\n", shape.name);
            ++failures;
        }
    }
    std::filesystem::remove_all(home);
    return failures == 0 ? 0 : 1;
}
