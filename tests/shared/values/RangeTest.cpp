// DMX channel ranges: limits of the setters, mapping onto the range, and the XML form.
#include "shared/values/Range.h"

#include <cmath>
#include <gtest/gtest.h>
#include <tinyxml.h>

// Stream printing writes the node without indentation or line breaks, so the result can be
// compared with one-line strings.
static std::string PrintXml(const TiXmlNode& node)
{
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    node.Accept(&printer);
    return printer.Str();
}

TEST(Range, Defaults)
{
    // A default range has function Unknown, offset 0 and covers 0 to 255, but is not marked set.
    const CRange range;
    EXPECT_EQ(TChannelFunction::Unknown, range.GetFunction());
    EXPECT_EQ(0, range.GetOffset());
    EXPECT_EQ(0, range.GetLow());
    EXPECT_EQ(255, range.GetHigh());
    EXPECT_FALSE(range.IsSet());

    const CRange pan(TChannelFunction::PanMsb);
    EXPECT_EQ(TChannelFunction::PanMsb, pan.GetFunction());
    EXPECT_FALSE(pan.IsSet());

    // The four-part constructor neither limits nor reorders its values, and it marks the range
    // set.
    const CRange given(TChannelFunction::TiltMsb, 600, 200, 100);    // taken as given
    EXPECT_EQ(600, given.GetOffset());
    EXPECT_EQ(200, given.GetLow());
    EXPECT_EQ(100, given.GetHigh());
    EXPECT_TRUE(given.IsSet());
}

TEST(Range, SettersLimitAndMarkTheRangeSet)
{
    // Each row reaches a setter through a member pointer and reads it back with a getter. Offset
    // is held to 0..511, low and high to 0..255, and every setter marks the range set.
    struct Case { const char* name; void (CRange::*set)(int); int (*get)(const CRange&); int value, stored; };
    auto offset = [](const CRange& r) { return r.GetOffset(); };
    auto low = [](const CRange& r) { return static_cast<int>(r.GetLow()); };
    auto high = [](const CRange& r) { return static_cast<int>(r.GetHigh()); };
    const Case cases[] = {
        { "offset 600", &CRange::SetOffset, offset, 600, 511 },
        { "offset -5", &CRange::SetOffset, offset, -5, 0 },
        { "offset 200", &CRange::SetOffset, offset, 200, 200 },
        { "low 300", &CRange::SetLow, low, 300, 255 },
        { "low -3", &CRange::SetLow, low, -3, 0 },
        { "low 17", &CRange::SetLow, low, 17, 17 },
        { "high -1", &CRange::SetHigh, high, -1, 0 },
        { "high 256", &CRange::SetHigh, high, 256, 255 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CRange range;
        (range.*c.set)(c.value);
        EXPECT_EQ(c.stored, c.get(range));
        EXPECT_TRUE(range.IsSet());
    }
    CRange range;
    // SetFunction alone does not mark the range set. SetSet(false) clears the mark even after
    // another setter.
    range.SetFunction(TChannelFunction::Speed);
    EXPECT_FALSE(range.IsSet());
    range.SetLow(1);
    range.SetSet(false);
    EXPECT_FALSE(range.IsSet());
}

TEST(Range, ReversedRangeContainsAndMaps)
{
    // Low 200 and high 100 are reversed. GetMinimum and GetMaximum sort them, and Contains tests
    // the inclusive span 100 to 200.
    const CRange range(TChannelFunction::Unknown, 0, 200, 100);
    EXPECT_EQ(100, range.GetMinimum());
    EXPECT_EQ(200, range.GetMaximum());
    for (int inside : { 100, 150, 200 })
    {
        EXPECT_TRUE(range.Contains(inside)) << inside;
    }
    for (int outside : { 99, 201, -150, 1000 })
    {
        EXPECT_FALSE(range.Contains(outside)) << outside;
    }
    // MapByte maps 0 to low and 255 to high. For 128, 200 − 100 × 128 / 255 ≈ 149.8, and the
    // expected 149 shows the fraction is dropped.
    EXPECT_EQ(200, range.MapByte(0));
    EXPECT_EQ(100, range.MapByte(255));
    EXPECT_EQ(149, range.MapByte(128));
}

TEST(Range, MapLevelLimitsTheLevel)
{
    // MapLevel gives low + level × (high − low), so 0.5 gives 10 + 50 = 60. The level is first
    // held to 0..1: -1, negative infinity and NaN give 10, while 2 and positive infinity give 110.
    const CRange range(TChannelFunction::Unknown, 0, 10, 110);
    struct Case { float level; int mapped; };
    const Case cases[] = {
        { 0.0f, 10 }, { 1.0f, 110 }, { 0.5f, 60 }, { -1.0f, 10 }, { 2.0f, 110 },
        { std::nanf(""), 10 }, { INFINITY, 110 }, { -INFINITY, 10 },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.mapped, range.MapLevel(c.level)) << c.level;
    }
}

TEST(Range, FractionOfAByte)
{
    struct Case { int low, high, value; float fraction; };
    // GetFraction is (value − low) / (high − low). 51 / 255 = 0.2. For 200..100 at 150, −50 / −100
    // = 0.5. For 100..200 at 50, the result is −0.5 and is not limited. When low equals high the
    // result is 0.
    const Case cases[] = {
        { 0, 255, 51, 0.2f },
        { 0, 255, 255, 1.0f },
        { 200, 100, 150, 0.5f },
        { 100, 200, 50, -0.5f },
        { 100, 100, 100, 0.0f },    // an empty range gives 0, not infinity or not a number
        { 100, 100, 50, 0.0f },
        { 0, 0, 255, 0.0f },
    };
    for (const Case& c : cases)
    {
        const CRange range(TChannelFunction::Unknown, 0, static_cast<std::uint8_t>(c.low), static_cast<std::uint8_t>(c.high));
        EXPECT_FLOAT_EQ(c.fraction, range.GetFraction(static_cast<std::uint8_t>(c.value)))
            << c.low << ".." << c.high << " at " << c.value;
    }
}

TEST(Range, EqualityIncludesTheSetFlag)
{
    // Equality compares the function, offset, low, high and the set mark.
    const CRange range(TChannelFunction::Pulse, 3, 4, 5);
    CRange unset = range;
    unset.SetSet(false);
    EXPECT_TRUE(range == CRange(TChannelFunction::Pulse, 3, 4, 5));
    EXPECT_TRUE(range != unset);
    EXPECT_TRUE(range != CRange(TChannelFunction::Linear, 3, 4, 5));
    EXPECT_TRUE(range != CRange(TChannelFunction::Pulse, 2, 4, 5));
    EXPECT_TRUE(range != CRange(TChannelFunction::Pulse, 3, 5, 5));
    EXPECT_TRUE(range != CRange(TChannelFunction::Pulse, 3, 4, 6));
}

TEST(Range, XmlRoundTrip)
{
    struct Case { CRange range; const char* xml; };
    // WriteXml adds a "range" child with function and offset attributes and "low,high" as its
    // text. PanMsb is written as "Pan". Each range is read back from the printed parent and must
    // equal the original, set mark included.
    const Case cases[] = {
        { CRange(TChannelFunction::PanMsb, 12, 10, 200), "<range function=\"Pan\" offset=\"12\">10,200</range>" },
        { CRange(TChannelFunction::IndexMsb, 511, 255, 0), "<range function=\"Index MSB\" offset=\"511\">255,0</range>" },
        { CRange(TChannelFunction::Closed, 0, 0, 0), "<range function=\"Closed\" offset=\"0\">0,0</range>" },
    };
    for (const Case& c : cases)
    {
        TiXmlElement parent("parent");
        c.range.WriteXml(&parent);
        ASSERT_NE(nullptr, parent.FirstChildElement("range"));
        EXPECT_EQ(c.xml, PrintXml(*parent.FirstChildElement("range")));

        TiXmlDocument document;
        document.Parse(PrintXml(parent).c_str());
        ASSERT_FALSE(document.Error());
        CRange read;
        EXPECT_TRUE(read.ReadXml(document.RootElement()->FirstChildElement("range")));
        EXPECT_EQ(c.range, read) << c.xml;
    }
}

TEST(Range, WriteXmlToNoNodeDoesNothing)
{
    // A null parent must be accepted without a crash.
    CRange().WriteXml(nullptr);
}

TEST(Range, ReadXmlTakesWhatReads)
{
    struct Case { const char* xml; bool complete; TChannelFunction function; int offset, low, high; };
    // Each row starts from Blade1A, offset 7, low 8, high 9, unset. Missing attributes keep their
    // fields. "300,10" stores 300 − 256 = 44 as low. "tilt" matches TiltMsb regardless of case. An
    // unknown name keeps the function and still returns true. Offsets -20 and 900 are kept without
    // the limits of SetOffset. A bad offset returns false, but low and high are still read. Text
    // that is not two comma-separated numbers returns false and keeps low and high.
    const Case cases[] = {
        { "<range>300,10</range>", true, TChannelFunction::Blade1A, 7, 44, 10 },
        { "<range function=\"tilt\" offset=\"-20\">1,2</range>", true, TChannelFunction::TiltMsb, -20, 1, 2 },
        { "<range function=\"Nothing\" offset=\"900\">1,2</range>", true, TChannelFunction::Blade1A, 900, 1, 2 },
        { "<range offset=\"x\">1,2</range>", false, TChannelFunction::Blade1A, 7, 1, 2 },
        { "<range>abc</range>", false, TChannelFunction::Blade1A, 7, 8, 9 },
        { "<range>5</range>", false, TChannelFunction::Blade1A, 7, 8, 9 },
        { "<range>5;6</range>", false, TChannelFunction::Blade1A, 7, 8, 9 },
        { "<range/>", false, TChannelFunction::Blade1A, 7, 8, 9 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        TiXmlDocument document;
        document.Parse(c.xml);
        ASSERT_FALSE(document.Error());
        CRange range(TChannelFunction::Blade1A, 7, 8, 9);
        range.SetSet(false);
        EXPECT_EQ(c.complete, range.ReadXml(document.RootElement()));
        EXPECT_EQ(c.function, range.GetFunction());
        EXPECT_EQ(c.offset, range.GetOffset());
        EXPECT_EQ(c.low, range.GetLow());
        EXPECT_EQ(c.high, range.GetHigh());
        // Every row, failures included, leaves the range marked set.
        EXPECT_TRUE(range.IsSet());
    }
}

TEST(Range, ReadXmlIgnoresMissingAndNonElementNodes)
{
    const CRange before(TChannelFunction::Blade1A, 7, 8, 9);
    CRange range = before;
    // A null pointer and a text node both return false and change nothing, not even the set mark.
    EXPECT_FALSE(range.ReadXml(nullptr));
    TiXmlText text("1,2");
    EXPECT_FALSE(range.ReadXml(&text));
    EXPECT_EQ(before, range);
}
