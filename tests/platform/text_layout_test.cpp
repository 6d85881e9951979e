#include "platform/text_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(layout.ready()) << "no font found: text cannot be measured";
    }
    int width(std::string_view s) { return layout.lineWidth(s, kPx); }
    static constexpr int kPx = 24;
    TextLayout& layout = TextLayout::shared();
};

TEST_F(TextLayoutTest, BreaksBetweenWordsInEnglishAndBetweenCharactersInChinese) {
    struct Case {
        const char* text;
        const char* widest;  // the line the box is made wide enough for
        const char* want;
    };
    const Case cases[] = {
        // Words move down whole; the space at the break goes.
        {"Good luck frog", "Good luck", "Good luck\nfrog"},
        {"Good luck frog", "Good luck frog", "Good luck frog"},
        // A word wider than the box stays on its own line, unbroken.
        {"Underwater Mode", "Under", "Underwater\nMode"},
        // Breaks the text already has stay, and each paragraph wraps on its own.
        {"one two\nthree four", "one two", "one two\nthree\nfour"},
        // Chinese breaks between any two characters...
        {"点击控件以移至左", "点击控件", "点击控件\n以移至左"},
        // ...but a line never starts with a closing mark: it goes with the character before.
        {"游进气泡，回到表面", "游进气泡", "游进气\n泡，回到\n表面"},
        // Latin inside Chinese breaks at the script change, not inside the word.
        {"开始GO开始", "开始GO", "开始GO\n开始"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string out;
        layout.wrap(c.text, kPx, width(c.widest), out);
        EXPECT_EQ(out, c.want);
    }
}

TEST_F(TextLayoutTest, FitWrapsThenShrinksAndKeepsItsResultUntilTheTextOrBoxChanges) {
    Text t;
    t.setText("Swim into the bubbles to go back to the surface");
    const int line = layout.lineHeight(kPx);
    // Wide enough for the whole line: one line at the size asked for.
    const TextFit& wide = fitText(t, kPx, static_cast<float>(width(t.text) + 1), line + 1.0f);
    EXPECT_TRUE(wide.fits);
    EXPECT_EQ(wide.lines, t.text);
    EXPECT_EQ(wide.px, kPx);
    // Half as wide and three lines tall: wrapped, same size.
    const float halfW = static_cast<float>(width(t.text)) * 0.5f;
    const float tall = static_cast<float>(line + 2 * layout.lineSkip(kPx));
    fitText(t, kPx, halfW, tall);
    EXPECT_TRUE(t.fit.fits);
    EXPECT_EQ(t.fit.px, kPx);
    EXPECT_NE(t.fit.lines.find('\n'), std::string::npos);
    EXPECT_LE(t.fit.width, static_cast<int>(halfW));
    // Half as wide and one line tall: it has to get smaller, and then fits.
    fitText(t, kPx, halfW, static_cast<float>(line));
    EXPECT_TRUE(t.fit.fits);
    EXPECT_LT(t.fit.px, kPx);
    EXPECT_LE(t.fit.height, line);
    // A label that shrinks to fit keeps one line.
    t.shrinkToFit = true;
    t.fit = TextFit{};
    fitText(t, kPx, halfW, tall);
    EXPECT_EQ(t.fit.lines.find('\n'), std::string::npos);
    EXPECT_LT(t.fit.px, kPx);
    // Nothing fits a box of one pixel: it reports so, at the smallest size.
    t.shrinkToFit = false;
    fitText(t, kPx, 1.0f, 1.0f);
    EXPECT_FALSE(t.fit.fits);
    EXPECT_EQ(t.fit.px, TextLayout::kMinPx);
    // The same text in the same box is not laid out again; a new text is.
    t.fit.lines = "kept";
    fitText(t, kPx, 1.0f, 1.0f);
    EXPECT_EQ(t.fit.lines, "kept");
    t.setText("GO");
    fitText(t, kPx, 1000.0f, 1000.0f);
    EXPECT_EQ(t.fit.lines, "GO");
}

}  // namespace
}  // namespace eng
