#include <gtest/gtest.h>

#include "shell/folder_removal.h"

namespace ear {
namespace {

TEST(FolderRemoval, OneErrorWithTheFirstFailureAndTheCount) {
  RemovalTally tally;
  EXPECT_EQ(tally.Count(), 0u);
  tally.Failed(32);
  tally.Failed(5);
  tally.Failed(145);
  EXPECT_EQ(tally.Count(), 3u);
  EXPECT_EQ(tally.FirstCode(), 32u);
  // "システムエラー。コード：32." CR LF message CR LF "削除できなかった項目：3 件"
  EXPECT_EQ(RemovalFailureText(32, "busy", 3),
            "\x83\x56\x83\x58\x83\x65\x83\x80\x83\x47\x83\x89\x81\x5b\x81\x42\x83\x52\x81\x5b\x83\x68\x81\x46"
            "32.\r\nbusy\r\n"
            "\x8d\xed\x8f\x9c\x82\xc5\x82\xab\x82\xc8\x82\xa9\x82\xc1\x82\xbd\x8d\x80\x96\xda\x81\x46"
            "3 \x8c\x8f");
  // No message for the code (Wine has none for some): no empty line before the count.
  EXPECT_EQ(RemovalFailureText(4390, "", 1),
            "\x83\x56\x83\x58\x83\x65\x83\x80\x83\x47\x83\x89\x81\x5b\x81\x42\x83\x52\x81\x5b\x83\x68\x81\x46"
            "4390.\r\n"
            "\x8d\xed\x8f\x9c\x82\xc5\x82\xab\x82\xc8\x82\xa9\x82\xc1\x82\xbd\x8d\x80\x96\xda\x81\x46"
            "1 \x8c\x8f");
}

}  // namespace
}  // namespace ear
