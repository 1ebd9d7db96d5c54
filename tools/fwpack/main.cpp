// pxfwpack: builds firmware containers and shows what a firmware file holds.
//
//   pxfwpack pack IMAGE CONTAINER [--no-identification]
//   pxfwpack info FILE
//
// `pack` scrambles a plain image with the firmware key (PXLIB_FIRMWARE_KEY, else the
// shipped key) and writes it behind the container header. The image must carry an
// identification block unless --no-identification is given, which writes a check
// word that lets the library take the image without one. `info` reads a container
// or a plain image and prints its identification block.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "devices/firmware/firmware_container.h"
#include "devices/firmware/firmware_identity.h"
#include "devices/firmware/firmware_settings.h"

namespace fw = px::devices::firmware;

namespace {

constexpr uint32_t kCheckIdentification = 0;
constexpr uint32_t kSkipIdentification = 1;

int Usage() {
  std::fprintf(stderr,
               "usage: pxfwpack pack IMAGE CONTAINER [--no-identification]\n"
               "       pxfwpack info FILE\n");
  return 2;
}

const char* LoadFailure(fw::LoadResult result) {
  switch (result) {
    case fw::LoadResult::kUnreadable:
      return "cannot be read";
    case fw::LoadResult::kTruncatedHeader:
      return "is shorter than the container header";
    case fw::LoadResult::kTooLarge:
      return "holds more than 131072 image bytes";
    case fw::LoadResult::kEmpty:
      return "holds no image bytes";
    case fw::LoadResult::kLoaded:
      break;
  }
  return "loaded";
}

// The key in force; false (and a message) when PXLIB_FIRMWARE_KEY is set but not a key.
bool KeyInForce(fw::ScrambleKey* key) {
  const char* configured = std::getenv("PXLIB_FIRMWARE_KEY");
  fw::ScrambleKey checked;
  if (configured != nullptr && !fw::ParseKey(configured, &checked)) {
    std::fprintf(stderr, "pxfwpack: PXLIB_FIRMWARE_KEY must be 84 hexadecimal digits\n");
    return false;
  }
  *key = fw::ConfiguredKey();
  return true;
}

bool Load(const char* path, const fw::ScrambleKey& key, fw::FirmwareImage* image) {
  const fw::LoadResult result = fw::ReadFirmwareFile(path, key, image);
  if (result == fw::LoadResult::kLoaded) return true;
  std::fprintf(stderr, "pxfwpack: %s %s\n", path, LoadFailure(result));
  return false;
}

// The packer carries no name tables: it shows the indices.
const char16_t* NoName(size_t) { return nullptr; }

PX_FIRMWARE_DEF Describe(const fw::FirmwareImage& image) {
  return fw::DescribeFirmware(image.bytes.data(), image.bytes.size(), NoName, NoName);
}

int Pack(const char* image_path, const char* container_path, bool identification) {
  fw::ScrambleKey key;
  fw::FirmwareImage image;
  if (!KeyInForce(&key) || !Load(image_path, key, &image)) return 1;
  if (image.from_container) {
    std::fprintf(stderr, "pxfwpack: %s is a container already\n", image_path);
    return 1;
  }
  if (identification && Describe(image).no_identification) {
    std::fprintf(stderr, "pxfwpack: %s has no identification block (see --no-identification)\n", image_path);
    return 1;
  }
  const std::vector<uint8_t> container = fw::BuildContainer(
      image.bytes.data(), image.bytes.size(), identification ? kCheckIdentification : kSkipIdentification, key);
  std::ofstream out(container_path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(container.data()), static_cast<std::streamsize>(container.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "pxfwpack: cannot write %s\n", container_path);
    return 1;
  }
  std::printf("%s: container of %zu image bytes\n", container_path, image.bytes.size());
  return 0;
}

std::string Narrow(const PX_CHAR* text, size_t capacity) {
  std::string result;
  for (size_t i = 0; i < capacity && text[i] != 0; ++i) result.push_back(text[i] < 128 ? static_cast<char>(text[i]) : '?');
  return result;
}

int Info(const char* path) {
  fw::ScrambleKey key;
  fw::FirmwareImage image;
  if (!KeyInForce(&key) || !Load(path, key, &image)) return 1;
  const PX_FIRMWARE_DEF firmware = Describe(image);
  std::printf("file: %s\n", image.from_container ? "container" : "plain image");
  std::printf("identification block: %s\n", firmware.no_identification ? "none" : "found");
  std::printf("identification required: %s\n", image.identification_required ? "yes" : "no");
  std::printf("length: %u\nchecksum: %04X\n", firmware.length, firmware.checksum);
  if (firmware.no_identification) return 0;
  std::printf("revision: %u\nbuild: %u\nmodel number: %u\nsensor index: %u\ncontroller: %u\n", firmware.revision,
              firmware.byte13, firmware.model_id, firmware.sensor_index, firmware.byte12);
  std::printf("bytes 7 to 10: %02X %02X %02X %02X\n", firmware.byte7, firmware.byte8, firmware.byte9,
              firmware.byte10);
  std::printf("name text: %s\n", Narrow(firmware.name_text, fw::kNameCapacity).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "info") == 0) return Info(argv[2]);
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "pack") == 0) {
    const bool skip = argc == 5;
    if (skip && std::strcmp(argv[4], "--no-identification") != 0) return Usage();
    return Pack(argv[2], argv[3], !skip);
  }
  return Usage();
}
