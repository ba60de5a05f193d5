/*
 * Table tests for the three placement functions: each row gives a primary screen, a form size and,
 * where the function takes them, a starting place and a control rectangle or wheel distance, with
 * the place it must yield. The screen helpers differ only in which edge of the work area a task
 * bar takes.
 */
#include "forms/placement.h"

#include <gtest/gtest.h>

#include <string>

namespace forms {
namespace {

PrimaryScreen Plain(int width, int height) { return {width, height, {0, 0, width, height}}; }
// The bar shortens the work area at the bottom; TaskBarAbove moves its top down instead.
PrimaryScreen TaskBarBelow(int width, int height, int bar) { return {width, height, {0, 0, width, height - bar}}; }
PrimaryScreen TaskBarAbove(int width, int height, int bar) { return {width, height, {0, bar, width, height}}; }

// Names the screen in a failure message, e.g. "1024x768 work 0,30-1024,768".
std::string Describe(const PrimaryScreen& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height) + " work " + std::to_string(s.workArea.left) + "," +
         std::to_string(s.workArea.top) + "-" + std::to_string(s.workArea.right) + "," +
         std::to_string(s.workArea.bottom);
}

TEST(Placement, CentredWhereTheFormFitsElseItsBottomEdgeOnTheWorkArea) {
  struct Case { PrimaryScreen screen; int width, height; FormPlace expected; };
  // Worked rows: Plain(1024, 600) with 860 x 688 is too tall, so top = 600 - 688 = -88, while
  // across 82 = (1024 - 860) / 2 lies in [0, 164] and stays. TaskBarBelow(800, 768, 60) shows the
  // clamp: the centred top 40 exceeds 708 - 688 = 20, so it becomes 20.
  const Case cases[] = {
      // Fits: the screen's centre, halves cut towards zero, whatever the task bar.
      {Plain(1024, 768), 647, 501, {188, 133}},
      {Plain(1024, 768), 860, 688, {82, 40}},
      {Plain(1024, 768), 697, 554, {163, 107}},
      {Plain(1366, 768), 647, 501, {359, 133}},
      {Plain(1366, 768), 697, 554, {334, 107}},
      {Plain(1920, 1080), 860, 688, {530, 196}},
      {Plain(2560, 1440), 647, 501, {956, 469}},
      {Plain(800, 600), 647, 501, {76, 49}},
      {Plain(800, 600), 697, 554, {51, 23}},
      {Plain(1024, 600), 647, 501, {188, 49}},
      {Plain(860, 688), 860, 688, {0, 0}},
      {TaskBarBelow(800, 600, 40), 647, 501, {76, 49}},
      {TaskBarBelow(1024, 700, 40), 860, 688, {82, 6}},  // fits the screen, if not the work area: centred
      {TaskBarAbove(1024, 768, 30), 860, 688, {82, 40}},
      {{1024, 768, {60, 0, 1024, 768}}, 647, 501, {188, 133}},
      // Taller than the screen: its bottom edge on the work area's last row.
      {Plain(1024, 600), 860, 688, {82, -88}},
      {Plain(1280, 600), 860, 688, {210, -88}},
      {TaskBarBelow(1024, 600, 40), 860, 688, {82, -128}},
      {TaskBarAbove(1024, 600, 30), 860, 688, {82, -88}},
      {Plain(1024, 687), 860, 688, {82, -1}},
      // Wider as well: centred on the work area.
      {Plain(800, 600), 860, 688, {-30, -88}},
      {Plain(801, 600), 860, 688, {-29, -88}},  // -29.5 cut towards zero, as the centring does
      {TaskBarBelow(800, 600, 48), 860, 688, {-30, -136}},
      {{800, 600, {30, 0, 800, 600}}, 860, 688, {-15, -88}},
      // Wider only: the height still centred, moved into the work area where that holds it...
      {Plain(800, 768), 860, 688, {-30, 40}},
      {TaskBarBelow(800, 768, 40), 860, 688, {-30, 40}},
      {TaskBarBelow(800, 768, 60), 860, 688, {-30, 20}},
      // ...and its bottom edge on the area's last row where that cannot.
      {TaskBarBelow(800, 688, 40), 860, 688, {-30, -40}},
      // Taller only: across, the centre moved into the work area.
      {{1024, 600, {100, 0, 1024, 600}}, 860, 688, {100, -88}},
      {{1024, 600, {0, 0, 900, 600}}, 860, 688, {40, -88}},
  };
  // EXPECT rather than ASSERT, so every row runs and each failure names its screen and form.
  for (const auto& c : cases) {
    EXPECT_EQ(CentreOnScreen(c.screen, c.width, c.height), c.expected)
        << Describe(c.screen) << " form " << c.width << "x" << c.height;
  }
}

TEST(Placement, TabMovesALargeFormTheLeastThatShowsTheControlAndNeverPastItsEdges) {
  struct Case { const char* what; PrimaryScreen screen; int width, height; FormPlace at; ScreenRect control;
                FormPlace expected; };
  // Worked row: at {-30, -88} the control's top 8 lands at -80, above row 0, so top becomes 0 - 8
  // = -8; across, -30 + 746 and -30 + 826 lie inside 0..800, so left stays. In the tall-control
  // row the top edge wins: -88 + 20 < 0 gives -20, and its bottom stays out of view.
  const Case cases[] = {
      {"閉じる above the screen comes down to the top row", Plain(800, 600), 860, 688, {-30, -88},
       {746, 8, 826, 36}, {-30, -8}},
      {"< 戻る below the screen goes up to the last row", Plain(800, 600), 860, 688, {-30, -8},
       {41, 657, 121, 685}, {-30, -85}},
      {"a control in view moves nothing", Plain(800, 600), 860, 688, {-30, -85}, {746, 656, 826, 684}, {-30, -85}},
      {"under a task bar: up to the work area's last row", TaskBarBelow(1024, 600, 40), 860, 688, {82, -8},
       {41, 657, 121, 685}, {82, -125}},
      {"the left edge never leaves the screen's", Plain(800, 600), 860, 688, {-30, -88}, {0, 300, 10, 310},
       {0, -88}},
      {"nor the bottom edge the work area's", Plain(800, 600), 860, 688, {-30, -8}, {100, 600, 200, 688},
       {-30, -88}},
      {"a control taller than the screen: its top", Plain(800, 600), 860, 688, {-30, -88}, {0, 20, 100, 660},
       {0, -20}},
      {"a form that fits never moves", Plain(1024, 768), 860, 688, {82, 40}, {746, 8, 826, 36}, {82, 40}},
      {"nor one that fits the screen under a task bar", TaskBarBelow(1024, 700, 40), 860, 688, {82, 6},
       {41, 657, 121, 685}, {82, 6}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BringIntoView(c.screen, c.width, c.height, c.at, c.control), c.expected) << c.what;
  }
}

TEST(Placement, TheWheelMovesOnlyAFormTallerThanTheWorkAreaAndNeverPastItsEdges) {
  struct Case { const char* what; PrimaryScreen screen; int width, height; FormPlace at; int pixels;
                FormPlace expected; };
  // Worked rows: Plain(1024, 600) at top -88 moved by 60 gives -28, inside [600 - 688, 0]; with a
  // 30-pixel bar above, -88 + 360 is clamped to the work area's top, 30.
  const Case cases[] = {
      {"one notch up shows the top", Plain(800, 600), 860, 688, {-30, -88}, 120, {-30, 0}},
      {"half a notch: half the way", Plain(1024, 600), 860, 688, {82, -88}, 60, {82, -28}},
      {"down again to the bottom edge", Plain(800, 600), 860, 688, {-30, 0}, -120, {-30, -88}},
      {"under a task bar: to the work area's last row", TaskBarBelow(1024, 600, 40), 860, 688, {82, -8}, -240,
       {82, -128}},
      {"a task bar above: to the work area's first row", TaskBarAbove(1024, 600, 30), 860, 688, {82, -88}, 360,
       {82, 30}},
      {"a form that fits never moves", Plain(1024, 768), 860, 688, {82, 40}, 120, {82, 40}},
      {"nor one only too wide", Plain(800, 768), 860, 688, {-30, 40}, 120, {-30, 40}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScrollVertically(c.screen, c.width, c.height, c.at, c.pixels), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace forms
