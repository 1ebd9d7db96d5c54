// Packages: the memory package's file operations, packages made by our builder and
// read by our reader (with and without encryption), standard zip tools, and where a
// package is taken from.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "config/memory_package.h"
#include "config/package.h"
#include "config/package_password.h"
#include "config/package_source.h"
#include "config_fixture.h"

namespace px::test {
namespace {

using config::Package;

TEST(MemoryPackageTest, SeeksFollowTheRules) {
  const uint8_t bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  struct Case {
    const char* what;
    uint64_t start;
    int64_t offset;
    int origin;
    long result;
    uint64_t position;  // after the seek
  };
  // Positions may reach the size, 10, but never pass it or go below 0. A failing seek returns -1
  // and leaves the position where it was. Negative offsets are cast to the unsigned ZPOS64_T, and
  // the cases show they are read back as signed: -4 from the end gives 6, while -1 from the start
  // fails.
  const Case cases[] = {
      {"to the size from the start", 0, 10, ZLIB_FILEFUNC_SEEK_SET, 0, 10},
      {"one past the size", 0, 11, ZLIB_FILEFUNC_SEEK_SET, -1, 0},
      {"to the end", 3, 0, ZLIB_FILEFUNC_SEEK_END, 0, 10},
      {"one past the end", 3, 1, ZLIB_FILEFUNC_SEEK_END, -1, 3},
      {"back from the end", 0, -4, ZLIB_FILEFUNC_SEEK_END, 0, 6},
      {"forward from the position", 4, 6, ZLIB_FILEFUNC_SEEK_CUR, 0, 10},
      {"past the size from the position", 4, 7, ZLIB_FILEFUNC_SEEK_CUR, -1, 4},
      {"below 0 from the position", 4, -5, ZLIB_FILEFUNC_SEEK_CUR, -1, 4},
      {"below 0 from the start", 4, -1, ZLIB_FILEFUNC_SEEK_SET, -1, 4},
      {"an unknown origin", 4, 0, 7, -1, 4},
  };
  for (const Case& c : cases) {
    config::MemoryPackage package{bytes, sizeof(bytes), c.start};
    EXPECT_EQ(config::MemoryPackageSeek(nullptr, &package, static_cast<ZPOS64_T>(c.offset), c.origin), c.result)
        << c.what;
    EXPECT_EQ(package.position, c.position) << c.what;
  }
}

TEST(MemoryPackageTest, ReadsStopAtTheEnd) {
  const uint8_t bytes[5] = {1, 2, 3, 4, 5};
  config::MemoryPackage package{bytes, sizeof(bytes), 3};
  uint8_t buffer[8] = {};
  // From position 3 only two of the five bytes remain, so an 8-byte request returns 2 and leaves
  // the position at the size.
  EXPECT_EQ(config::MemoryPackageRead(nullptr, &package, buffer, sizeof(buffer)), 2u);
  EXPECT_EQ(buffer[0], 4);
  EXPECT_EQ(buffer[1], 5);
  EXPECT_EQ(config::MemoryPackageTell(nullptr, &package), 5u);
  // At the end, a read returns 0 rather than an error.
  EXPECT_EQ(config::MemoryPackageRead(nullptr, &package, buffer, sizeof(buffer)), 0u);
}

class PackageTest : public ConfigTest {};

TEST_F(PackageTest, ReadsWhatTheBuilderWroteWithAndWithoutEncryption) {
  const std::string json = "{\"skin_name\":\"test\"}";
  const std::string picture = TinyPng(4, 3) + std::string(5000, 'x');
  for (bool plain : {false, true}) {
    // The same files are built once encrypted and once plain, and the reader must give identical
    // results for both.
    Package package(BuildPackage({{"skin.json", json}, {"image/Copy.PNG", picture}}, "skin orlo/", plain),
                    config::PackagePassword());
    ASSERT_TRUE(package.IsOpen());
    const auto members = package.Members();
    // The top folder entry is not encrypted; the picture is encrypted unless the package was built
    // plain.
    ASSERT_EQ(members.size(), 4u);  // the top folder, image/, image/Copy.PNG, skin.json
    EXPECT_EQ(members[0].path, "skin orlo/");
    EXPECT_FALSE(members[0].encrypted);
    EXPECT_EQ(members[2].path, "skin orlo/image/Copy.PNG");
    EXPECT_EQ(members[2].encrypted, !plain);
    // The lookup finds skin.json below the top folder without being given that folder.
    const auto skin = package.Read("skin.json", config::kMaxTextMember);
    ASSERT_TRUE(skin.has_value()) << plain;
    EXPECT_EQ(std::string(skin->begin(), skin->end()), json);
    // copy.png finds image/Copy.PNG, so this lookup needed neither the image/ folder nor the same
    // case.
    const auto copy = package.Read("copy.png", config::kMaxPictureMember);
    ASSERT_TRUE(copy.has_value()) << plain;
    EXPECT_EQ(std::string(copy->begin(), copy->end()), picture);
  }
}

TEST_F(PackageTest, RefusesAWrongPasswordAnOversizedMemberAndDamage) {
  std::vector<uint8_t> bytes = BuildPackage({{"function.json", std::string(3000, '[')}}, "function_orlo/");
  // A wrong password gives no bytes rather than garbled ones.
  EXPECT_FALSE(Package(bytes, "a wrong password").Read("function.json", config::kMaxTextMember).has_value());
  Package package(bytes, config::PackagePassword());
  // The limit is inclusive: exactly 3000 bytes are read, while a limit of 2999 refuses the member.
  EXPECT_TRUE(package.Read("function.json", 3000).has_value());
  EXPECT_FALSE(package.Read("function.json", 2999).has_value());
  EXPECT_FALSE(package.Read("ring.json", config::kMaxTextMember).has_value());

  // Flip one byte of the member's data: its checksum no longer matches.
  const std::string name = "function_orlo/function.json";
  // In a zip, the first copy of the full name sits in the member's local header, which comes
  // before its data. A byte 14 past that name is flipped, and the member must then fail its check.
  const auto found = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
  ASSERT_NE(found, bytes.end());
  *(found + static_cast<long>(name.size()) + 14) ^= 0x55;
  EXPECT_FALSE(Package(bytes, config::PackagePassword()).Read("function.json", config::kMaxTextMember).has_value());
}

TEST_F(PackageTest, NotAnArchiveGivesAnEmptyPackage) {
  // Three inputs that are not archives: no bytes, a short text with a zip-like start, and 100
  // letters.
  for (const std::string& bytes : {std::string(), std::string("PK\x05\x06 not really"), std::string(100, 'z')}) {
    Package package(std::vector<uint8_t>(bytes.begin(), bytes.end()), config::PackagePassword());
    EXPECT_FALSE(package.IsOpen());
    EXPECT_TRUE(package.Members().empty());
    EXPECT_FALSE(package.Read("skin.json", config::kMaxTextMember).has_value());
  }
}

TEST_F(PackageTest, MemberByNameIntoABufferAlwaysTerminates) {
  Package package(BuildPackage({{"ver.json", "0123456789"}, {"empty.json", ""}}, "model - orlo/"),
                  config::PackagePassword());
  const auto empty = package.Read("empty.json", config::kMaxTextMember);
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  // With no buffer, the call reports the member's length, 10; the name matches despite its
  // different case.
  EXPECT_EQ(package.ReadInto("VER.JSON", nullptr, 0), 10u);
  char big[32];
  std::memset(big, '#', sizeof(big));
  // The '#' fill shows that a terminator is written right after the 10 bytes.
  EXPECT_EQ(package.ReadInto("ver.json", reinterpret_cast<uint8_t*>(big), sizeof(big)), 10u);
  EXPECT_STREQ(big, "0123456789");
  char small[5];
  // A 5-byte buffer gets 4 bytes plus the terminator, and the return value counts only those 4.
  EXPECT_EQ(package.ReadInto("ver.json", reinterpret_cast<uint8_t*>(small), sizeof(small)), 4u);
  EXPECT_STREQ(small, "0123");
  EXPECT_EQ(package.ReadInto("empty.json", reinterpret_cast<uint8_t*>(big), sizeof(big)), 0u);
  EXPECT_STREQ(big, "");
  // A missing member also returns 0, so the return value alone does not tell it apart from an
  // empty one.
  EXPECT_EQ(package.ReadInto("model.json", reinterpret_cast<uint8_t*>(big), sizeof(big)), 0u);
}

// Standard zip tools list the shipped packages and extract their encrypted members
// with the package password.
TEST_F(PackageTest, StandardUnzipExtractsTheShippedPackages) {
  const std::string folder = std::string(PX_PACKAGES_DIR);
  // Needs an unzip command on the test machine; the listing goes to a file so it can be searched.
  const std::string list = "unzip -l '" + folder + "/function.pkg' > '" + (root / "list.txt").string() + "'";
  ASSERT_EQ(std::system(list.c_str()), 0);
  EXPECT_NE(ReadText(root / "list.txt").find("function_orlo/function.json"), std::string::npos);

  const fs::path out = root / "unzipped";
  for (const char* name : {"function", "model", "skin"}) {
    // Every shipped package extracts with the same password; -o overwrites earlier output without
    // asking.
    const std::string command = "unzip -qq -o -P '" + config::PackagePassword() + "' '" + folder + "/" + name +
                                ".pkg' -d '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << name;
  }
  Package function(ShippedPackage("function"), config::PackagePassword());
  const auto json = function.Read("function.json", config::kMaxTextMember);
  ASSERT_TRUE(json.has_value());
  // The package reader and unzip must agree byte for byte on function.json.
  EXPECT_EQ(ReadText(out / "function_orlo" / "function.json"), std::string(json->begin(), json->end()));
  EXPECT_TRUE(fs::exists(out / "skin orlo" / "image" / "num1.png"));
  EXPECT_TRUE(fs::exists(out / "model - orlo" / "par2801" / "model.json"));
}

TEST_F(PackageTest, AFileNextToTheProgramWinsOverTheResource) {
  const config::ProgramFiles files{program, reinterpret_cast<PX_HINSTANCE>(0x4000)};
  const std::vector<uint8_t> embedded = BuildPackage({{"skin.json", "{\"from\":\"resource\"}"}}, "skin orlo/");
  sim.resources.Add(files.module, config::kSkinResource, u"BINARY", embedded);

  // With only the resource present, the package comes from the module.
  auto from_resource = config::OpenPackage(files, "skin.pkg", config::kSkinResource);
  auto text = from_resource->Read("skin.json", config::kMaxTextMember);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(std::string(text->begin(), text->end()), "{\"from\":\"resource\"}");

  PlacePackage("skin.pkg", {{"skin.json", "{\"from\":\"file\"}"}}, "skin orlo/");
  // Resetting the resources shows the second open read the file next to the program, not the
  // module.
  sim.resources.Reset();  // the file must be read without the resource
  auto from_file = config::OpenPackage(files, "skin.pkg", config::kSkinResource);
  text = from_file->Read("skin.json", config::kMaxTextMember);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(std::string(text->begin(), text->end()), "{\"from\":\"file\"}");

  fs::remove(program / "skin.pkg");
  // With neither source present, OpenPackage still returns a package, one that is not open.
  EXPECT_FALSE(config::OpenPackage(files, "skin.pkg", config::kSkinResource)->IsOpen());
}

// A file next to the program that is no package (cut short by an interrupted copy, or
// empty, or something else) does not hide the program's own package.
TEST_F(PackageTest, ADamagedFileNextToTheProgramLeavesTheResource) {
  const config::ProgramFiles files{program, reinterpret_cast<PX_HINSTANCE>(0x4000)};
  sim.resources.Add(files.module, config::kSkinResource, u"BINARY",
                    BuildPackage({{"skin.json", "{\"from\":\"resource\"}"}}, "skin orlo/"));
  const std::vector<uint8_t> whole = BuildPackage({{"skin.json", "{\"from\":\"file\"}"}}, "skin orlo/");
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each damaged form, from half a package to plain text, must be passed over in favour of the
  // resource.
  const Case cases[] = {
      {"cut in half", std::string(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2))},
      {"cut inside its directory", std::string(whole.begin(), whole.end() - 30)},
      {"empty", ""},
      {"not a package", "{\"from\":\"text\"}"},
  };
  for (const Case& c : cases) {
    // Labels any failure inside the loop with its case.
    SCOPED_TRACE(c.what);
    WriteText(program / "skin.pkg", c.bytes);
    const auto package = config::OpenPackage(files, "skin.pkg", config::kSkinResource);
    const auto text = package->Read("skin.json", config::kMaxTextMember);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(std::string(text->begin(), text->end()), "{\"from\":\"resource\"}");
  }
}

}  // namespace
}  // namespace px::test
