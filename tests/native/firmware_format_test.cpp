/*
 * Checks the firmware loader: BuildContainer scrambles an image behind a 12-byte header, and
 * ReadFirmware or ReadFirmwareFile must return the same bytes, tell container from plain data and
 * refuse empty, cut or oversized input. The key and unlock-word settings come from hex text in the
 * environment, with the shipped values as fallback. FindIdentification and DescribeFirmware then
 * run over ImageWithBlock images to pin down where a signature counts and how identity, names and
 * checksum come from its block.
 */
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/text.h"
#include "devices/firmware/firmware_container.h"
#include "devices/firmware/firmware_identity.h"
#include "devices/firmware/firmware_settings.h"
#include "firmware_images.h"
#include "sim_fixture.h"

namespace px::test {
namespace {

namespace fw = devices::firmware;

// Narrows a 32-character name field of a firmware description so it can be compared with string
// literals.
std::string Name(const PX_CHAR (&field)[32]) { return Narrow(core::TextFrom(field, 32)); }

// Key bytes count up from 0xB0 to 0xD9, so each position differs and a scrambled zero byte shows
// which key byte was used.
fw::ScrambleKey CountingKey() {
  fw::ScrambleKey key;
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(0xB0 + i);
  return key;
}

// Four magic bytes, then the check word little-endian (0x12345678 gives 78 56 34 12), then four
// zero bytes.
std::vector<uint8_t> Header(uint32_t check_word) {
  return {0xAA, 0x55, 0x18, 0x12, static_cast<uint8_t>(check_word), static_cast<uint8_t>(check_word >> 8),
          static_cast<uint8_t>(check_word >> 16), static_cast<uint8_t>(check_word >> 24), 0, 0, 0, 0};
}

// Zeros scramble to the pattern itself: byte i becomes key[i % 42] ^ (i % 256), so i = 42 gives
// 0xB0 ^ 0x2A = 0x9A, and at i = 256 the position term wraps to 0, leaving key[4] = 0xB4.
TEST(FirmwareContainerTest, ImageBytesAreXoredWithTheKeyAndTheirPosition) {
  const std::vector<uint8_t> zeros(300, 0);
  const fw::ScrambleKey key = CountingKey();
  const std::vector<uint8_t> container = fw::BuildContainer(zeros.data(), zeros.size(), 0, key);
  ASSERT_EQ(container.size(), 312u);
  EXPECT_EQ(std::vector<uint8_t>(container.begin(), container.begin() + 12), Header(0));
  for (size_t i : {0u, 1u, 41u, 42u, 255u, 256u, 299u}) {
    EXPECT_EQ(container[12 + i], static_cast<uint8_t>(key[i % 42] ^ (i % 256))) << i;
  }
}

// Check word 0 marks identification as required, while 1 and 0xFFFFFFFF clear it; the image comes
// back unchanged each time.
TEST(FirmwareContainerTest, ContainerRoundTripAndCheckWord) {
  const std::vector<uint8_t> image = ImageWithBlock(1000, 100);
  const struct {
    uint32_t check_word;
    bool required;
  } cases[] = {{0, true}, {1, false}, {0xFFFFFFFF, false}};
  for (const auto& c : cases) {
    const auto container = fw::BuildContainer(image.data(), image.size(), c.check_word, CountingKey());
    fw::FirmwareImage loaded;
    ASSERT_EQ(fw::ReadFirmware(container.data(), container.size(), CountingKey(), &loaded), fw::LoadResult::kLoaded);
    EXPECT_EQ(loaded.bytes, image);
    EXPECT_TRUE(loaded.from_container);
    EXPECT_EQ(loaded.identification_required, c.required) << c.check_word;
  }
}

// A container read with another key still loads, but its bytes stay scrambled and no signature is
// found in them.
TEST(FirmwareContainerTest, AnotherKeyGivesAnotherImage) {
  const std::vector<uint8_t> image = ImageWithBlock(200, 50);
  const auto container = fw::BuildContainer(image.data(), image.size(), 0, CountingKey());
  fw::FirmwareImage loaded;
  ASSERT_EQ(fw::ReadFirmware(container.data(), container.size(), fw::ConfiguredKey(), &loaded),
            fw::LoadResult::kLoaded);
  EXPECT_NE(loaded.bytes, image);
  EXPECT_EQ(fw::FindIdentification(loaded.bytes.data(), loaded.bytes.size()), 0u);
}

// The limit is 131072 image bytes for both forms, and for a container it counts only what follows
// the 12-byte header. Data without the magic in order loads as plain; a container shorter than its
// header is truncated, and a bare header is empty.
TEST(FirmwareContainerTest, SizesAtTheEdges) {
  auto container_of = [](size_t image_bytes) {
    std::vector<uint8_t> bytes = Header(0);
    bytes.resize(12 + image_bytes, 0x33);
    return bytes;
  };
  const std::vector<uint8_t> magic_only = {0xAA, 0x55, 0x18, 0x12, 0, 0, 0, 0};
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    fw::LoadResult result;
    bool from_container;
  } cases[] = {
      {"nothing", {}, fw::LoadResult::kEmpty, false},
      {"three plain bytes", {1, 2, 3}, fw::LoadResult::kLoaded, false},
      {"magic in the wrong order", {0x12, 0x18, 0x55, 0xAA, 0, 0, 0, 0, 0, 0, 0, 0, 9}, fw::LoadResult::kLoaded, false},
      {"header cut short", magic_only, fw::LoadResult::kTruncatedHeader, false},
      {"header without image", container_of(0), fw::LoadResult::kEmpty, false},
      {"one image byte", container_of(1), fw::LoadResult::kLoaded, true},
      {"full container", container_of(131072), fw::LoadResult::kLoaded, true},
      {"container one byte too large", container_of(131073), fw::LoadResult::kTooLarge, false},
      {"full plain image", std::vector<uint8_t>(131072, 7), fw::LoadResult::kLoaded, false},
      {"plain image one byte too large", std::vector<uint8_t>(131073, 7), fw::LoadResult::kTooLarge, false},
  };
  for (const auto& c : cases) {
    fw::FirmwareImage loaded;
    EXPECT_EQ(fw::ReadFirmware(c.bytes.data(), c.bytes.size(), CountingKey(), &loaded), c.result) << c.name;
    if (c.result != fw::LoadResult::kLoaded) continue;
    EXPECT_EQ(loaded.from_container, c.from_container) << c.name;
    // A container's 12 header bytes are dropped, while plain data keeps its length.
    EXPECT_EQ(loaded.bytes.size(), c.bytes.size() - (c.from_container ? 12 : 0)) << c.name;
  }
}

// Each test gets its own temp folder, named by the run's random seed and the test name, and the
// folder is removed afterwards.
class FirmwareFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("pxfw-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path Write(const char* name, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = folder_ / name;
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // the path is read.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }

  std::filesystem::path folder_;
};

// A 200000-byte image behind a header is too large, and a path never written is unreadable; both
// loadable files yield the original image.
TEST_F(FirmwareFileTest, ReadsWhatFitsAndRefusesTheRest) {
  const std::vector<uint8_t> image = ImageWithBlock(3584, 64);
  const auto container = fw::BuildContainer(image.data(), image.size(), 0, CountingKey());
  std::vector<uint8_t> oversized = fw::BuildContainer(image.data(), image.size(), 0, CountingKey());
  oversized.resize(12 + 200000, 0);
  const struct {
    std::filesystem::path path;
    fw::LoadResult result;
  } cases[] = {
      {Write("container.bin", container), fw::LoadResult::kLoaded},
      {Write("plain.bin", image), fw::LoadResult::kLoaded},
      {Write("empty.bin", {}), fw::LoadResult::kEmpty},
      {Write("oversized.bin", oversized), fw::LoadResult::kTooLarge},
      {folder_ / "vanished.bin", fw::LoadResult::kUnreadable},
  };
  for (const auto& c : cases) {
    fw::FirmwareImage loaded;
    EXPECT_EQ(fw::ReadFirmwareFile(c.path, CountingKey(), &loaded), c.result) << c.path;
    if (c.result == fw::LoadResult::kLoaded) {
      EXPECT_EQ(loaded.bytes, image) << c.path;
    }
  }
}

// A key is exactly 84 hex digits in either case, two per key byte; one digit short or over, or one
// non-hex digit, is refused. Digits fill the key from the front: "00ff" gives key[0] = 0x00 and
// key[1] = 0xFF, and the trailing "11" gives key[41] = 0x11.
TEST(FirmwareKeyTest, ParsesExactlyEightyFourHexDigits) {
  const std::string good(84, 'a');
  const struct {
    std::string text;
    bool valid;
  } cases[] = {{good, true},
               {std::string(42, '0') + std::string(42, 'F'), true},
               {std::string(83, 'a'), false},
               {std::string(85, 'a'), false},
               {std::string(83, 'a') + "g", false},
               {"", false}};
  for (const auto& c : cases) {
    fw::ScrambleKey key{};
    EXPECT_EQ(fw::ParseKey(c.text, &key), c.valid) << c.text;
  }
  fw::ScrambleKey key{};
  ASSERT_TRUE(fw::ParseKey("00ff" + std::string(80, '1'), &key));
  EXPECT_EQ(key[0], 0x00);
  EXPECT_EQ(key[1], 0xFF);
  EXPECT_EQ(key[41], 0x11);
}

// PXLIB_FIRMWARE_KEY is read on each call: 84 '5' digits give all 0x55 bytes, while text that does
// not parse, or no variable at all, gives the shipped key.
TEST(FirmwareKeyTest, EnvironmentReplacesTheShippedKeyOnlyWithAValidKey) {
  const fw::ScrambleKey shipped = fw::ConfiguredKey();
  ::setenv("PXLIB_FIRMWARE_KEY", std::string(84, '5').c_str(), 1);
  fw::ScrambleKey fives;
  fives.fill(0x55);
  EXPECT_EQ(fw::ConfiguredKey(), fives);
  ::setenv("PXLIB_FIRMWARE_KEY", "not a key", 1);
  EXPECT_EQ(fw::ConfiguredKey(), shipped);
  ::unsetenv("PXLIB_FIRMWARE_KEY");
  EXPECT_EQ(fw::ConfiguredKey(), shipped);
}

// The word is exactly eight hex digits in either case, read with the first digit most significant;
// seven or nine digits, a non-hex digit or an empty value leave the shipped word.
TEST(FirmwareKeyTest, LoaderUnlockWordSetting) {
  const uint32_t shipped = fw::LoaderUnlockWord();
  ::setenv("PXLIB_LOADER_UNLOCK", "0a0B0c0D", 1);
  EXPECT_EQ(fw::LoaderUnlockWord(), 0x0A0B0C0Du);
  for (const char* bad : {"0a0b0c0", "0a0b0c0d0", "0a0b0c0g", ""}) {
    ::setenv("PXLIB_LOADER_UNLOCK", bad, 1);
    EXPECT_EQ(fw::LoaderUnlockWord(), shipped) << bad;
  }
  ::unsetenv("PXLIB_LOADER_UNLOCK");
}

// A signature at p counts only when its name marker at p - 20 lies in the image (p >= 20) and its
// 14-byte block fits (p + 14 <= length), so in 200 bytes 186 is the last such place. A result of 0
// means none was found, which also covers a signature at 0, and DescribeFirmware sets
// no_identification exactly then.
TEST(FirmwareIdentityTest, SignatureCountsOnlyWhereItsBytesLieInsideTheImage) {
  const struct {
    const char* name;
    size_t length;
    size_t position;
    size_t found;
  } cases[] = {
      {"at position 0", 200, 0, 0},
      {"name marker would lie before the image", 200, 19, 0},
      {"first position with the marker inside", 200, 20, 20},
      {"block ends at the last byte", 200, 186, 186},
      {"block runs past the end", 200, 187, 0},
      {"image too short for any block", 33, 20, 0},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> image = ImageWithBlock(c.length, c.position);
    if (c.position == 0) {
      const uint8_t signature[] = {0x0C, 0x12, 0x03, 0x05};
      std::copy(std::begin(signature), std::end(signature), image.begin());
    }
    EXPECT_EQ(fw::FindIdentification(image.data(), image.size()), c.found) << c.name;
    const PX_FIRMWARE_DEF firmware = fw::DescribeFirmware(image.data(), image.size(), TestModels, TestSensors);
    EXPECT_EQ(firmware.no_identification, c.found == 0 ? 1 : 0) << c.name;
  }
}

// The block copied to 10 is complete, but its marker would fall before the image, so the scan
// passes over it.
TEST(FirmwareIdentityTest, TheFirstValidSignatureWins) {
  std::vector<uint8_t> image = ImageWithBlock(400, 300, {9, 30, 1, 2, 4});
  const std::vector<uint8_t> early = ImageWithBlock(400, 10, {5, 10, 1, 2, 4});
  std::copy_n(early.begin() + 10, 14, image.begin() + 10);  // at 10: too close to the start
  EXPECT_EQ(fw::FindIdentification(image.data(), image.size()), 300u);
}

// Fields come from the block by offset: model 12 at 4, revision 33 at 5, sensor 4 at 6, 0xA7 to
// 0xAA at 7 to 10 and build 9 at 13. The checksum is the sum of all image bytes kept to 16 bits,
// and sensor 4 gives the model name a B prefix.
TEST(FirmwareIdentityTest, FillsTheIdentityFromTheBlock) {
  std::vector<uint8_t> image = ImageWithBlock(3584, 1000, {12, 33, 4, PX_FAMILY_PAR2801, 9});
  image[5] = 0xFF;  // the 16-bit sum wraps
  uint32_t sum = 0;
  for (uint8_t b : image) sum += b;
  const PX_FIRMWARE_DEF firmware = fw::DescribeFirmware(image.data(), image.size(), TestModels, TestSensors);
  EXPECT_EQ(firmware.no_identification, 0);
  EXPECT_EQ(firmware.revision, 33);
  EXPECT_EQ(firmware.byte13, 9);
  EXPECT_EQ(firmware.model_id, 12);
  EXPECT_EQ(firmware.sensor_index, 4);
  EXPECT_EQ(firmware.byte7, 0xA7);
  EXPECT_EQ(firmware.byte8, 0xA8);
  EXPECT_EQ(firmware.byte9, 0xA9);
  EXPECT_EQ(firmware.byte10, 0xAA);
  EXPECT_EQ(firmware.byte12, PX_FAMILY_PAR2801);
  EXPECT_EQ(firmware.length, 3584u);
  EXPECT_EQ(firmware.checksum, sum & 0xFFFF);
  EXPECT_EQ(Name(firmware.model_name), "BModel 12");
  EXPECT_EQ(Name(firmware.sensor_name), "Sensor 4");
}

// Indices past the 40 model rows or the 7 sensor rows give empty names. A model that is found
// takes a prefix from the sensor: here sensors 3 and 5 give L, sensors 1 and 4 give B, and sensors
// 0, 6 or one with no row give none.
TEST(FirmwareIdentityTest, NamesComeFromTheTablesOnlyForIndicesInsideThem) {
  const struct {
    uint8_t model;
    uint8_t sensor;
    const char* model_name;
    const char* sensor_name;
  } cases[] = {
      {0, 0, "Model 0", "Sensor 0"},   {39, 3, "LModel 39", "Sensor 3"}, {1, 5, "LModel 1", "Sensor 5"},
      {2, 1, "BModel 2", "Sensor 1"},  {2, 6, "Model 2", "Sensor 6"},    {40, 2, "", "Sensor 2"},
      {255, 7, "", ""},                {7, 200, "Model 7", ""},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> image = ImageWithBlock(300, 100, {c.model, 20, c.sensor, PX_FAMILY_PAR2801, 1});
    const PX_FIRMWARE_DEF firmware = fw::DescribeFirmware(image.data(), image.size(), TestModels, TestSensors);
    EXPECT_EQ(Name(firmware.model_name), c.model_name) << int(c.model) << "/" << int(c.sensor);
    EXPECT_EQ(Name(firmware.sensor_name), c.sensor_name) << int(c.model) << "/" << int(c.sensor);
  }
}

// The 20-byte long name ends where the 0x12 0x12 marker starts, 40 bytes before the signature, and
// the 16-byte short name sits just before the signature. Without the marker there is no name. In
// these cases the long name wins only with revision 55 or 60 (54 keeps the short one), a model
// that has no table row and a start inside the image, and it takes the sensor's prefix.
TEST(FirmwareIdentityTest, NameTextBeforeTheSignature) {
  const char kLong[] = "LONG PRODUCT NAME 20";  // 20 bytes, 40 before the signature
  const struct {
    const char* name;
    size_t position;
    bool marker;
    uint8_t revision;
    uint8_t model;
    uint8_t sensor;
    const char* text;
  } cases[] = {
      {"no marker", 100, false, 60, 45, 3, ""},
      {"short name", 100, true, 20, 3, 3, "Short name"},
      {"old revision keeps the short name", 100, true, 54, 45, 3, "Short name"},
      {"model in the table keeps the short name", 100, true, 60, 39, 3, "Short name"},
      {"long name with the L prefix", 100, true, 55, 40, 3, "LLONG PRODUCT NAME 20"},
      {"long name with the B prefix", 100, true, 55, 40, 1, "BLONG PRODUCT NAME 20"},
      {"long name without a prefix", 100, true, 55, 40, 6, "LONG PRODUCT NAME 20"},
      {"long name would start before the image", 39, true, 60, 45, 3, "Short name"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> image = ImageWithBlock(300, c.position, {c.model, c.revision, c.sensor, PX_FAMILY_PAR2801, 1});
    if (c.marker) AddShortName(&image, c.position, "Short name");
    if (c.position >= 40) std::copy(kLong, kLong + 20, image.begin() + (c.position - 40));
    const PX_FIRMWARE_DEF firmware = fw::DescribeFirmware(image.data(), image.size(), TestModels, TestSensors);
    EXPECT_EQ(Name(firmware.name_text), c.text) << c.name;
  }
}

// Sixteen characters leave no terminating zero, and the name must still come back whole.
TEST(FirmwareIdentityTest, AFullSixteenByteNameIsKeptWhole) {
  std::vector<uint8_t> image = ImageWithBlock(300, 100);
  AddShortName(&image, 100, "ABCDEFGHIJKLMNOP");
  const PX_FIRMWARE_DEF firmware = fw::DescribeFirmware(image.data(), image.size(), TestModels, TestSensors);
  EXPECT_EQ(Name(firmware.name_text), "ABCDEFGHIJKLMNOP");
}

}  // namespace
}  // namespace px::test
