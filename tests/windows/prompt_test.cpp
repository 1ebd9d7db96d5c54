// The user-prompt port as real message boxes: another thread reads the box the way a
// user sees it and answers with one of its buttons.
#include <gtest/gtest.h>

#include "os/prompt.h"
#include "os/win32/win32_platform.h"

#include <string>
#include <thread>

#include "case_name.h"

namespace {

using px::os::PromptAnswer;
using px::os::PromptKind;

struct SeenBox {
  bool found = false;
  std::wstring text;
  bool has_yes = false;
  bool has_no = false;
  bool has_ok = false;
};

// Waits (a bounded number of short polls) for the library's box, reads it and
// presses `button`.
SeenBox AnswerBox(int button) {
  SeenBox seen;
  HWND box = nullptr;
  for (int poll = 0; poll < 500 && box == nullptr; ++poll) {
    box = FindWindowW(L"#32770", L"Pointcraft");
    if (box == nullptr) Sleep(10);
  }
  if (box == nullptr) return seen;
  seen.found = true;
  wchar_t text[512] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 512);  // the box's message control
  seen.text = text;
  seen.has_yes = GetDlgItem(box, IDYES) != nullptr;
  seen.has_no = GetDlgItem(box, IDNO) != nullptr;
  seen.has_ok = GetDlgItem(box, IDOK) != nullptr;
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
  return seen;
}

struct PromptCase {
  const char* name;
  PromptKind kind;
  int button;
  PromptAnswer answer;
  bool yes_no;
};

class WinPromptTest : public ::testing::TestWithParam<PromptCase> {};

TEST_P(WinPromptTest, ShowsTheTextAndReturnsTheButtonPressed) {
  const PromptCase& c = GetParam();
  const std::u16string text = u"版本相同, 確認更新嗎?\nline two";
  SeenBox seen;
  std::thread user([&] { seen = AnswerBox(c.button); });
  const PromptAnswer answer = px::os::Prompt().Show(c.kind, text);
  user.join();
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.text, std::wstring(text.begin(), text.end()));
  EXPECT_EQ(seen.has_yes, c.yes_no);
  EXPECT_EQ(seen.has_no, c.yes_no);
  EXPECT_EQ(answer, c.answer);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WinPromptTest,
    ::testing::Values(PromptCase{"question_yes", PromptKind::kQuestion, IDYES, PromptAnswer::kYes, true},
                      PromptCase{"question_no", PromptKind::kQuestion, IDNO, PromptAnswer::kNo, true},
                      PromptCase{"warning", PromptKind::kWarning, IDOK, PromptAnswer::kOk, false},
                      PromptCase{"information", PromptKind::kInformation, IDOK, PromptAnswer::kOk, false}),
    px::test::CaseName());

}  // namespace
