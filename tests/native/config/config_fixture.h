// A fixture for the settings files: a clean simulated machine, an empty ring, and a
// program folder and a settings folder of its own for every test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "config/function_catalogue.h"
#include "config/program_config.h"
#include "os/sim/sim_platform.h"
#include "ring/ring_menu.h"
#include "sim_fixture.h"

namespace px::test {

namespace fs = std::filesystem;

// The signature and header of a PNG of the given size: enough for the simulated decoder.
std::string TinyPng(uint32_t width, uint32_t height);

// The bytes of a package the shipped build made ("function", "model", "skin").
std::vector<uint8_t> ShippedPackage(const std::string& name);

std::string ReadText(const fs::path& path);
void WriteText(const fs::path& path, const std::string& text);

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the package builder over `files` (path below the top folder -> content).
  std::vector<uint8_t> BuildPackage(const std::map<std::string, std::string>& files, const std::string& top,
                                    bool plain = false);
  // Puts a package built from `files` next to the program as `file_name`.
  void PlacePackage(const std::string& file_name, const std::map<std::string, std::string>& files,
                    const std::string& top);

  config::MessageSink Sink() {
    return [this](const std::string& message) { messages.push_back(message); };
  }

  fs::path root;
  fs::path program;
  fs::path settings;
  std::vector<std::string> messages;
  sim::SimPlatform& sim = sim::Sim();
};

}  // namespace px::test
