// Saves replace a file in one step: a writer killed at any point leaves the old file
// or the new one, whole.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "config/files.h"
#include "config_fixture.h"

namespace px::test {
namespace {

class FilesTest : public ConfigTest {
 protected:
  // Runs the save in a child process that kills itself at `step`; returns after it died.
  void SaveAndDieAt(const fs::path& path, const std::string& text, bool keep_backup, config::SaveStep step) {
    // Forking lets the SIGKILL end only the child. The parent, which runs the test, survives to
    // inspect the file the child left behind.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The callback runs at each save step. SIGKILL cannot be caught, so the child dies with no
      // cleanup at all, as a crashed writer would.
      config::SaveFileAtomically(path, text, keep_backup, [step](config::SaveStep reached) {
        if (reached == step) kill(getpid(), SIGKILL);
      });
      // _exit skips the test framework's exit handlers. A normal exit then fails the WIFSIGNALED
      // check below.
      _exit(0);  // the step was never reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
  }
};

TEST_F(FilesTest, AWriterKilledBetweenStepsLeavesAWholeFile) {
  // The two texts are large and of different lengths, so any mix or truncation of them fails the
  // comparison.
  const std::string old_text = "{\"old\":" + std::string(100000, '1') + "}";
  const std::string new_text = "{\"new\":" + std::string(200000, '2') + "}";
  struct Case {
    config::SaveStep step;
    bool new_expected;
  };
  // Up to and including the backup step the old file must still be intact; once kReplaced is
  // reached, the new file must be whole.
  const Case cases[] = {{config::SaveStep::kStart, false},
                        {config::SaveStep::kTemporaryWritten, false},
                        {config::SaveStep::kBackupKept, false},
                        {config::SaveStep::kReplaced, true}};
  const fs::path path = settings / "buttonSetting.json";
  for (const Case& c : cases) {
    // Rewritten each round so that every case starts from the same old text.
    WriteText(path, old_text);
    SaveAndDieAt(path, new_text, true, c.step);
    EXPECT_EQ(ReadText(path), c.new_expected ? new_text : old_text) << static_cast<int>(c.step);
  }
}

TEST_F(FilesTest, ASaveWritesTheFileAndKeepsABackupWhenAsked) {
  const fs::path path = settings / "ringSetting.json";
  ASSERT_TRUE(config::SaveFileAtomically(path, "first", false));
  EXPECT_EQ(ReadText(path), "first");
  // The first save, without keep_backup, leaves no .bak. The second save, with it, keeps the
  // previous contents "first" there and leaves no .tmp behind.
  EXPECT_FALSE(fs::exists(settings / "ringSetting.json.bak"));
  ASSERT_TRUE(config::SaveFileAtomically(path, "second", true));
  EXPECT_EQ(ReadText(path), "second");
  EXPECT_EQ(ReadText(settings / "ringSetting.json.bak"), "first");
  EXPECT_FALSE(fs::exists(settings / "ringSetting.json.tmp"));
}

TEST_F(FilesTest, AFailedSaveLeavesTheOldFile) {
  const fs::path path = settings / "buttonSetting.json";
  WriteText(path, "old");
  // A folder standing where the temporary file belongs makes the save fail. It returns false and
  // leaves the old text in place.
  fs::create_directories(settings / "buttonSetting.json.tmp");  // the temporary file cannot be made
  EXPECT_FALSE(config::SaveFileAtomically(path, "new", false));
  EXPECT_EQ(ReadText(path), "old");
}

TEST_F(FilesTest, AFileThatCannotBeReadIsNotAMissingFile) {
  WriteText(settings / "a.json", "12345");
  fs::create_directory(settings / "folder.json");
  struct Case {
    const char* name;
    uint64_t limit;
    config::FileState state;
    const char* bytes;
  };
  // A file exactly at the limit is read. One byte over the limit is unreadable rather than
  // missing, and so is a folder. A path whose parent folder is missing counts as missing. Both
  // failure states leave the bytes empty.
  const Case cases[] = {
      {"a.json", 5, config::FileState::kRead, "12345"},
      {"missing.json", 5, config::FileState::kMissing, ""},
      {"a.json", 4, config::FileState::kUnreadable, ""},       // larger than the limit
      {"folder.json", 5, config::FileState::kUnreadable, ""},  // not a file
      {"missing/a.json", 5, config::FileState::kMissing, ""},
  };
  for (const Case& c : cases) {
    const config::FileContent content = config::ReadFileContent(settings / c.name, c.limit);
    EXPECT_EQ(content.state, c.state) << c.name;
    EXPECT_EQ(content.bytes, c.bytes) << c.name;
  }
}

TEST_F(FilesTest, ReadWholeFileRespectsItsLimit) {
  WriteText(settings / "a.json", "12345");
  EXPECT_EQ(config::ReadWholeFile(settings / "a.json", 5).value_or("none"), "12345");
  // Unlike ReadFileContent, the empty optional gives no way to tell a file that is too large from
  // one that is missing.
  EXPECT_FALSE(config::ReadWholeFile(settings / "a.json", 4).has_value());
  EXPECT_FALSE(config::ReadWholeFile(settings / "missing.json", 100).has_value());
}

}  // namespace
}  // namespace px::test
