/*
 * Supports the config tests. SetUp resets the simulated platform and the ring and gives each test
 * a fresh temporary root holding program and settings folders. TearDown hands null to
 * PX_SetLanguage and deletes that root. BuildPackage runs the external builder over files written
 * below the root, and PlacePackage puts the result in the program folder.
 */
#include "config_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "ring/ring_menu.h"

namespace px::test {

std::string TinyPng(uint32_t width, uint32_t height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  // The IHDR length is 13: four bytes of width, four of height, and the five one-byte fields
  // appended below.
  png += std::string("\x00\x00\x00\x0d", 4) + "IHDR";
  for (uint32_t side : {width, height}) {
    // Writes each side big-endian, most significant byte first, so a width of 4 gives 00 00 00 04.
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>(side >> shift);
  }
  png += std::string("\x08\x06\x00\x00\x00", 5);
  return png;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::vector<uint8_t> ShippedPackage(const std::string& name) {
  const std::string bytes = ReadText(fs::path(PX_PACKAGES_DIR) / (name + ".pkg"));
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void ConfigTest::SetUp() {
  sim.Reset();
  ring::Ring().Reset();
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id, suite name and test name keep roots apart between runs and between tests. A
  // '/' from a parameterized name would otherwise create nested folders.
  std::string name = std::string("pxconfig-") + std::to_string(getpid()) + "-" + test->test_suite_name() + "-" +
                     test->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  root = fs::temp_directory_path() / name;
  fs::remove_all(root);
  program = root / "program";
  settings = root / "settings";
  fs::create_directories(program);
  fs::create_directories(settings);
}

void ConfigTest::TearDown() {
  PX_SetLanguage(nullptr);
  fs::remove_all(root);
}

std::vector<uint8_t> ConfigTest::BuildPackage(const std::map<std::string, std::string>& files, const std::string& top,
                                              bool plain) {
  const fs::path sources = root / "package-sources";
  // Emptied on each call so that files from an earlier build in the same test stay out of this
  // package.
  fs::remove_all(sources);
  fs::create_directories(sources);
  for (const auto& [name, content] : files) WriteText(sources / name, content);
  const fs::path output = root / "built.pkg";
  // Single quotes keep spaces in top folder names such as "skin orlo/" intact through the shell.
  // The argument order is an optional --plain, then the output, the top folder and the sources.
  const std::string command = std::string("'") + PX_PXPACK_PATH + "' " + (plain ? "--plain " : "") + "'" +
                              output.string() + "' '" + top + "' '" + sources.string() + "'";
  // A failed build is reported together with its command, but the function still returns whatever
  // output exists.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  const std::string bytes = ReadText(output);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void ConfigTest::PlacePackage(const std::string& file_name, const std::map<std::string, std::string>& files,
                              const std::string& top) {
  const std::vector<uint8_t> bytes = BuildPackage(files, top);
  WriteText(program / file_name, std::string(bytes.begin(), bytes.end()));
}

}  // namespace px::test
