// Typed keys applied to a text: a table of keys with the text and flag they leave.
#include <gtest/gtest.h>

#include "gui/TextEntry.h"

namespace {

struct TKeyCase
{
    uint32_t key;
    const char* before;
    const char* after;
    bool used;
};

const TKeyCase kCases[] = {
    {8, "abc", "ab", true},        // backspace
    {8, "", "", true},             // backspace on an empty text still takes the key
    {32, "a", "a ", true},         // blank
    {'0', "", "0", true},
    {'9', "1", "19", true},
    {'A', "x", "xA", true},
    {'z', "", "z", true},
    {'@', "me", "me@", true},      // shift + 2 after the loop's shift translation
    {'!', "", "!", true},          // 33, the first printable
    {'~', "", "~", true},          // 126, the last printable
    {'_', "a", "a_", true},
    {96, "a", "a", false},         // grave accent
    {13, "a", "a", false},         // return: left to the dialog
    {27, "a", "a", false},         // escape: left to the dialog
    {127, "a", "a", false},        // delete
    {273, "a", "a", false},        // arrow up
    {282, "a", "a", false},        // F1
    {256, "a", "a", false},        // keypad 0 not translated by num lock
    {0, "a", "a", false},
    {9, "a", "a", false},          // tab
    {200, "a", "a", false},
};

}  // namespace

TEST(TextEntryTest, KeysEditTheTextAsTheTableSays)
{
    for (const TKeyCase& c : kCases)
    {
        std::string text = c.before;
        bool used = false;
        ApplyKeyToText(c.key, text, used);
        EXPECT_EQ(c.after, text) << "key " << c.key;
        EXPECT_EQ(c.used, used) << "key " << c.key;
    }
}

TEST(TextEntryTest, UsedIsNeverCleared)
{
    std::string text = "a";
    bool used = true;
    ApplyKeyToText(13, text, used);
    EXPECT_TRUE(used);
    EXPECT_EQ("a", text);
}

TEST(TextEntryTest, TypingAWordThenErasingIt)
{
    std::string text;
    bool used = false;
    for (char c : std::string("Unit 7"))
        ApplyKeyToText(static_cast<uint32_t>(c), text, used);
    EXPECT_EQ("Unit 7", text);
    for (int i = 0; i < 10; ++i)
        ApplyKeyToText(8, text, used);
    EXPECT_EQ("", text);
}

TEST(TextEntryTest, TranslateKeyKeepsTheKey)
{
    for (uint32_t key : {0u, 8u, 13u, 97u, 96u, 127u, 273u, 65535u})
        EXPECT_EQ(key, TranslateKey(key));
}
