/*
 * Drives WritePages over a fake loader that keeps each 16-byte frame by its offset in the page,
 * counts every frame it is handed, and can lose chosen frames, fail a send or status read, or hold
 * back commit confirmations. The writer sends the 112 frames of a page, reads the page status,
 * which the fake confirms only when every frame slot is filled and otherwise clears so that the
 * page goes again, then commits the page into a byte map keyed by address. Progress events reach
 * the test through the host callback installed in SetUp and are collected in g_progress.
 */
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "core/host_events.h"
#include "devices/firmware/paged_writer.h"

namespace px::test {
namespace {

namespace fw = devices::firmware;

// 16-byte frames, 112 to a page, so a page is 1792 bytes; the cases below show a page sent at most
// three times and a commit tried at most four times.
constexpr fw::PageLayout kLayout = {16, 112, 65535, 3, 4};

std::vector<PX_UPGRADE_PROGRESS> g_progress;
// Host events are taken to carry a PX_UPGRADE_PROGRESS; SetUp installs this and TearDown removes
// it.
void RecordProgress(HostEvent event) { g_progress.push_back(*reinterpret_cast<const PX_UPGRADE_PROGRESS*>(event.data)); }

// A loader that keeps what it is sent; frames listed in `drop` are lost once.
class FakeLoader : public fw::LoaderLink {
 public:
  // frames_sent counts lost frames too, and fail_send_at and drop use that 1-based count; erase
  // makes each listed frame lost only once, and a resent frame overwrites its slot.
  bool SendFrame(uint32_t page_offset, uint32_t frame_offset, const uint8_t* data) override {
    ++frames_sent;
    if (fail_send_at == frames_sent) return false;
    if (drop.erase(frames_sent) == 0) {
      page[frame_offset] = std::vector<uint8_t>(data, data + kLayout.frame_bytes);
    }
    last_page_offset = page_offset;
    return true;
  }
  fw::LinkAnswer ReadPageStatus(uint32_t page_offset) override {
    status_reads.push_back(page_offset);
    if (fail_status) return fw::LinkAnswer::kFailed;
    // Only a page with all 112 slots counts as written; anything less is cleared so the writer
    // resends it whole.
    if (page.size() == kLayout.frames_per_page) return fw::LinkAnswer::kConfirmed;
    page.clear();
    return fw::LinkAnswer::kNotYet;
  }
  fw::LinkAnswer CommitPage(uint32_t page_offset, uint32_t page_length) override {
    // The first pending_commits commits answer "not yet" and write nothing.
    if (pending_commits > 0) {
      --pending_commits;
      return fw::LinkAnswer::kNotYet;
    }
    for (const auto& [offset, bytes] : page) {
      for (size_t i = 0; i < bytes.size(); ++i) memory[page_offset + offset + i] = bytes[i];
    }
    EXPECT_EQ(page_length, kLayout.PageBytes());
    page.clear();
    commits.push_back(page_offset);
    return fw::LinkAnswer::kConfirmed;
  }

  std::vector<uint8_t> Memory() const {
    std::vector<uint8_t> bytes;
    // The map is ordered by address, so the bytes come out in address order; gaps would go
    // unnoticed.
    for (const auto& [address, value] : memory) bytes.push_back(value);
    return bytes;
  }

  int frames_sent = 0;
  int fail_send_at = -1;
  bool fail_status = false;
  int pending_commits = 0;
  std::set<int> drop;
  uint32_t last_page_offset = 0;
  std::map<uint32_t, std::vector<uint8_t>> page;
  std::map<uint32_t, uint8_t> memory;
  std::vector<uint32_t> status_reads;
  std::vector<uint32_t> commits;
};

class PagedWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_progress.clear();
    core::SetHostCallback(RecordProgress);
  }
  void TearDown() override { core::SetHostCallback(nullptr); }

  bool Write(const std::vector<uint8_t>& image) {
    fw::UpgradeHost host(10, false);
    // The image is padded to whole pages but its true length is passed too; Finish, which sends
    // the last event, runs only after a successful write.
    const bool written = fw::WritePages(fw::PaddedImage(image, kLayout), image.size(), kLayout, loader, host);
    if (written) host.Finish(0);
    return written;
  }

  static std::vector<uint8_t> Image(size_t length) {
    std::vector<uint8_t> image(length);
    // The i / 256 term keeps the pattern from repeating every 256 bytes, so a page written at the
    // wrong place would differ.
    for (size_t i = 0; i < length; ++i) image[i] = static_cast<uint8_t>(i * 7 + i / 256);
    return image;
  }

  FakeLoader loader;
};

TEST_F(PagedWriterTest, TwoFullPagesOfFrames) {
  const std::vector<uint8_t> image = Image(3584);
  ASSERT_TRUE(Write(image));
  // 3584 bytes are exactly two pages: 3584 / 16 = 224 frames.
  EXPECT_EQ(loader.frames_sent, 224);
  EXPECT_EQ(loader.commits, (std::vector<uint32_t>{0, 1792}));
  EXPECT_EQ(loader.Memory(), image);
}

TEST_F(PagedWriterTest, TheLastPageIsPaddedWithFF) {
  const std::vector<uint8_t> image = Image(1800);
  // 1800 bytes run 8 bytes into a second page, whose remaining 1784 bytes are filled with 0xFF.
  ASSERT_TRUE(Write(image));
  std::vector<uint8_t> expected = image;
  expected.resize(3584, 0xFF);
  EXPECT_EQ(loader.Memory(), expected);
}

TEST_F(PagedWriterTest, APageWithALostFrameGoesAgain) {
  loader.drop = {150};
  const std::vector<uint8_t> image = Image(3584);
  ASSERT_TRUE(Write(image));
  // Frame 150 is in the second page, so that page goes twice: 224 + 112 frames, and its status is
  // read twice.
  EXPECT_EQ(loader.frames_sent, 336);
  EXPECT_EQ(loader.status_reads, (std::vector<uint32_t>{0, 1792, 1792}));
  EXPECT_EQ(loader.Memory(), image);
}

TEST_F(PagedWriterTest, ACommitIsRepeatedUntilConfirmed) {
  loader.pending_commits = 3;
  // 100 bytes make one page; three "not yet" answers and then a confirmation give one commit.
  ASSERT_TRUE(Write(Image(100)));
  EXPECT_EQ(loader.commits.size(), 1u);
}

TEST_F(PagedWriterTest, FailuresEndTheWriting) {
  struct Case {
    const char* name;
    void (*arrange)(FakeLoader&);
  } cases[] = {
      {"frame cannot be sent", [](FakeLoader& l) { l.fail_send_at = 5; }},
      {"status read fails", [](FakeLoader& l) { l.fail_status = true; }},
      {"every write of the page loses a frame", [](FakeLoader& l) { l.drop = {1, 113, 225}; }},
      {"commit never confirmed", [](FakeLoader& l) { l.pending_commits = 4; }},
  };
  for (const Case& c : cases) {
    loader = FakeLoader();
    c.arrange(loader);
    EXPECT_FALSE(Write(Image(3584))) << c.name;
    EXPECT_TRUE(loader.commits.empty()) << c.name;
  }
}

TEST_F(PagedWriterTest, ProgressEveryTenthFrameAndNearTheEnd) {
  // Events come at frames 10, 20, ... 220, so 22, then one from Finish.
  ASSERT_TRUE(Write(Image(3584)));  // 224 frames of 16 bytes over 3584 / 16 + 1 = 225
  ASSERT_EQ(g_progress.size(), 22u + 1u);
  EXPECT_FLOAT_EQ(g_progress[0].percent, 10 * 100.0f / 225);
  EXPECT_FLOAT_EQ(g_progress[21].percent, 220 * 100.0f / 225);
  EXPECT_EQ(g_progress.back().phase, static_cast<uint32_t>(PX_UPGRADE_FINISHED));

  g_progress.clear();
  loader = FakeLoader();
  // 1000 bytes pad to one 112-frame page but give only 63 as the count, so the percentage would
  // pass 100 and the test requires it to stay at or under; from frame 63 on every frame sends an
  // event.
  ASSERT_TRUE(Write(Image(1000)));  // 112 frames over 1000 / 16 + 1 = 63: past 99.6 from frame 63 on
  size_t near_end = 0;
  for (const auto& event : g_progress) {
    EXPECT_LE(event.percent, 100.0f);
    if (event.percent > 99.6f) ++near_end;
  }
  EXPECT_EQ(near_end, 112u - 63u + 1u + 1u);  // frames 63..112, and the final event
}

}  // namespace
}  // namespace px::test
