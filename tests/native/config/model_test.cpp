// Model descriptions, the model package and the skin.
#include <map>
#include <set>

#include "config/model_description.h"
#include "config/package_password.h"
#include "config/skin.h"
#include "config_fixture.h"

namespace px::test {
namespace {

using config::MODEL_DEF;

// Returns whatever ParseModelDescription appended; a description it rejects leaves the vector
// empty.
std::vector<MODEL_DEF> ParseModel(const std::string& json, int language = 1033) {
  std::vector<MODEL_DEF> models;
  config::ParseModelDescription(json, language, &models);
  return models;
}

TEST(ModelDescriptionTest, SlotMasksIdentityAndTheDuplicateModel) {
  struct Case {
    const char* what;
    std::string json;
    std::vector<uint32_t> slots;  // one per model appended
    std::vector<uint32_t> usb_pids;
  };
  // Worked masks: button 7 is binary 111 and gives 6, because bit 0 is dropped. Without
  // model_define the mask is 4, slot 2 alone. 0xffffffff keeps only bits 1 to 13, which is 0x3FFE,
  // and 0x1e keeps bits 1 to 4. Family 2 with a usb_pid is appended twice, the second copy with
  // usb_pid 0.
  const Case cases[] = {
      {"button 7 gives slots 1 and 2", R"({"model_name":"m","model_define":{"button":7}})", {6}, {0}},
      {"no model_define gives slot 2", R"({"model_name":"m"})", {4}, {0}},
      {"no button key gives no slots", R"({"model_name":"m","model_define":{"type":1}})", {0}, {0}},
      {"slots above 13 are dropped", R"({"model_name":"m","model_define":{"button":"0xffffffff"}})", {0x3FFE}, {0}},
      {"family 2 with USB identifiers is added twice",
       R"({"model_name":"m","model_define":{"type":2,"usb_pid":"0x1234","button":"0x1e"}})",
       {0x1E, 0x1E},
       {0x1234, 0}},
      {"family 2 without USB identifiers once", R"({"model_name":"m","model_define":{"type":2}})", {0}, {0}},
      {"without a model name nothing", R"({"model_define":{"type":2}})", {}, {}},
      {"a model name of the wrong type nothing", R"({"model_name":5})", {}, {}},
      {"broken text nothing", R"({"model_name":)", {}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<MODEL_DEF> models = ParseModel(c.json);
    // Checked with ASSERT so the loop below cannot index past the expected lists.
    ASSERT_EQ(models.size(), c.slots.size()) << c.what;
    for (size_t i = 0; i < models.size(); ++i) {
      EXPECT_EQ(models[i].button_slots, c.slots[i]) << c.what;
      EXPECT_EQ(models[i].usb_pid, c.usb_pids[i]) << c.what;
    }
  }
}

TEST(ModelDescriptionTest, ReportNumberEntriesMarksAndLimits) {
  const std::string json = R"({"model_name":"m","model_image":")" + std::string(300, 'p') + R"(",
    "model_define":{"model_id":"99999","usb_vid":-5,"vid":"0x10","pid":"16"},
    "button_pos":[{},{"x":"10","y":20,"numStr":"A","one_time":1,"exclude":"6"}],
    "tilt_pos":[{"x":1},{"x":2},{"x":3}],
    "hid_num":[{"x":"5","y":"6","down":"250","up":"251","function_name":{"1033":"Snap","1041":"J"},
                "function_define":{"type":"18"}},
               {"down":"1","up":"2"},
               {"function_name":{"1028":"only"}},
               {},{},{"x":9,"y":9},{},{},{},{},{"down":"7"}]})";
  const std::vector<MODEL_DEF> models = ParseModel(json, 1041);
  ASSERT_EQ(models.size(), 1u);
  const MODEL_DEF& model = models[0];
  // The 300-character image name is cut to 127 characters.
  EXPECT_EQ(model.picture.size(), 127u);
  // 99999 does not fit the 16-bit field and is clamped to 65535, and the negative usb_vid becomes
  // 0.
  EXPECT_EQ(model.model_id, 65535);  // clamped to the field
  EXPECT_EQ(model.usb_vid, 0u);
  // vid is given as hex text and pid as decimal text; both read as 16.
  EXPECT_EQ(model.vid, 16);
  EXPECT_EQ(model.pid, 16);
  EXPECT_EQ(model.slots[1].x, 10);
  EXPECT_EQ(model.slots[1].y, 20);
  EXPECT_EQ(Narrow(model.slots[1].numStr), "A");
  EXPECT_EQ(model.slots[1].one_time, 1);
  EXPECT_EQ(model.slots[1].exclude, 6);
  EXPECT_EQ(model.tilt_marks[1].x, 2);
  // Numbers given as strings, such as "250" here and type "18" below, are read as numbers.
  EXPECT_EQ(model.hid_num[0].down, 250);
  EXPECT_EQ(model.hid_num[0].up, 251);
  // The name follows the requested 1041. Entry 2 names only 1028, and with neither 1041 nor 1033
  // present its name is empty.
  EXPECT_EQ(Narrow(model.hid_num[0].name), "J");
  EXPECT_EQ(model.hid_num[0].function.type, 18);
  EXPECT_EQ(model.hid_num[1].function.type, 255);  // no function_define: stays 255
  EXPECT_EQ(Narrow(model.hid_num[2].name), "");     // neither the language nor 1033
  EXPECT_EQ(model.hid_num[5].x, 0);                 // only four positions are kept
  EXPECT_EQ(model.hid_num[9].down, 0);              // an eleventh entry is ignored
}

// Uses the ConfigTest fixture for its temporary root and for BuildPackage.
class ModelPackageTest : public ConfigTest {};

TEST_F(ModelPackageTest, TheShippedModelAndSkinPackagesLoad) {
  // Opens the shipped model package with the package password.
  config::Package models(ShippedPackage("model"), config::PackagePassword());
  const config::ModelPackage loaded = config::LoadModelPackage(models, 1033);
  EXPECT_EQ(loaded.version, "25");
  std::vector<std::string> names;
  for (const MODEL_DEF& model : loaded.models) {
    names.push_back(Narrow(model.name));
    // Every model's picture must load from the same package that held its description.
    EXPECT_NE(config::LoadPackagePicture(models, model.picture), nullptr) << model.picture;
  }
  // One model per device family the product is tried with; the standard mouse last, so
  // that a maker's mouse becomes the current model before a plain one.
  EXPECT_EQ(names, (std::vector<std::string>{"Pointcraft Orlo A7", "Pointcraft Presenter L21", "Pointcraft Orlo R4",
                                             "Pointcraft Orlo R5", "Pointcraft Slim S04", "Pointcraft Travel T03",
                                             "Pointcraft Presenter S9", "Standard mouse"}));
  // Spot checks taken from the shipped descriptions: the first model's second key reports down 50,
  // and the fifth model has a tilt.
  EXPECT_EQ(loaded.models[0].hid_num[1].down, 50);
  EXPECT_GT(loaded.models[4].tilt, 0);

  config::Package skin_package(ShippedPackage("skin"), config::PackagePassword());
  const config::Skin skin = config::LoadSkinPackage(skin_package);
  EXPECT_EQ(Narrow(skin.update_url), "https://www.example.com/pointcraft/download");
  // at() throws if the style group or the key is missing, which fails the test.
  EXPECT_EQ(skin.styles.at("button_style").at("background_color1"), 0x2f6fd0);
  for (const char* name : {"image/num1.png", "image/num9r.png", "image/tiltl4.png", "image/tiltr1r.png",
                           "image/dir2.png", "image/dirR1.png", "image/battery2.png"}) {
    EXPECT_EQ(skin.pictures.count(name), 1u) << name;
  }
  // The shipped skin numbers its key pictures up to 10, while the tiltl series stops before 5.
  EXPECT_EQ(skin.pictures.count("image/num10.png"), 1u);
  EXPECT_EQ(skin.pictures.count("image/tiltl5.png"), 0u);  // missing pictures leave their place empty
  // These pictures are loaded straight from the package by path rather than through skin.pictures.
  for (const char* name : {"appicon", "blank", "checked", "uncheck", "logo", "logo2", "patten"}) {
    EXPECT_NE(config::LoadPackagePicture(skin_package, std::string("image/") + name + ".png"), nullptr) << name;
  }
}

TEST_F(ModelPackageTest, ABrokenDescriptionDoesNotStopThePackage) {
  // b/MODEL.JSON is found despite its upper-case name, and c/model.json.bak is not taken as a
  // description. The broken a/model.json is skipped without stopping the rest.
  config::Package package(BuildPackage({{"ver.json", "{\"ver\":\"3\"}"},
                                        {"a/model.json", "{broken"},
                                        {"b/MODEL.JSON", R"({"model_name":"b"})"},
                                        {"c/model.json.bak", R"({"model_name":"c"})"}},
                                       "model - orlo/"),
                          config::PackagePassword());
  const config::ModelPackage loaded = config::LoadModelPackage(package, 1033);
  // The version still comes from ver.json even though one description is broken.
  EXPECT_EQ(loaded.version, "3");
  ASSERT_EQ(loaded.models.size(), 1u);
  EXPECT_EQ(Narrow(loaded.models[0].name), "b");
}

// A package a newer release made: 200 models whose descriptions carry keys and more
// marks than this version knows. Every model loads with what this version knows, and
// the library is told of every one.
TEST_F(ModelPackageTest, ANewerPackageWithTwoHundredModelsLoadsWhole) {
  std::map<std::string, std::string> files = {{"ver.json", R"({"ver":"40","min_program":"0.0.3.0"})"}};
  std::string marks;
  // Twenty marks per model, each carrying an extra glow key alongside x and y.
  for (int i = 0; i < 20; ++i) marks += std::string(i ? "," : "") + R"({"x":"1","y":"2","glow":"yes"})";
  for (int m = 0; m < 200; ++m) {
    files["m" + std::to_string(m) + "/model.json"] =
        R"({"model_name":"model )" + std::to_string(m) + R"(","model_image":"m.png","colour":"red",)" +
        R"("button_pos":[)" + marks + R"(],"model_define":{"model_id":")" + std::to_string(m + 1) +
        R"(","button":"0x1e","type":"6","sensor":"optical"}})";
  }
  config::Package package(BuildPackage(files, "model - orlo/"), config::PackagePassword());
  const config::ModelPackage loaded = config::LoadModelPackage(package, 1033);
  EXPECT_EQ(loaded.version, "40");
  ASSERT_EQ(loaded.models.size(), 200u);
  std::set<uint16_t> ids;
  for (const MODEL_DEF& model : loaded.models) {
    ids.insert(model.model_id);
    EXPECT_EQ(model.button_slots, 0x1Eu);
    EXPECT_EQ(model.type, 6);
  }
  // 200 distinct ids show that no model was dropped or merged.
  EXPECT_EQ(ids.size(), 200u);
  const std::vector<PX_MODEL_FILTER> filter = config::ModelFilterTable(loaded.models);
  // The filter table comes back with exactly kMaxFilterRows rows, and together those rows name all
  // 200 ids and no others.
  ASSERT_EQ(filter.size(), config::kMaxFilterRows);
  std::set<uint16_t> filtered;
  for (const PX_MODEL_FILTER& row : filter) filtered.insert(row.model_id);
  EXPECT_EQ(filtered, ids);
}

}  // namespace
}  // namespace px::test
