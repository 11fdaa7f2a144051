#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool touch = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assetsDir;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> dumpState;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::string> bench;
    std::optional<int> agents;
    std::optional<std::string> clock;  // ISO-8601 start of the wall clock
    std::string installer;             // installer package id; empty is a side install
    std::optional<int> restoreBackup;  // which backup to restore, 1 being the newest
    bool listBackups = false;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
