// Feeds any text to the model, version and skin description readers.
#include <cstdint>
#include <string>
#include <vector>

#include "config/model_description.h"
#include "config/skin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace px::config;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<MODEL_DEF> models;
  ParseModelDescription(text, 1041, &models);
  ParseModelVersion(text);
  Skin skin;
  ParseSkinDescription(text, &skin);
  return 0;
}
