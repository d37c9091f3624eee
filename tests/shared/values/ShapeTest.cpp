// Shapes: setters and arithmetic on the sizes, algorithm names, and the text and XML forms.
#include "shared/values/Shape.h"

#include <cmath>
#include <gtest/gtest.h>
#include <tinyxml.h>

// Goes through the setters, so any clamping they apply is part of the shape it returns.
static CShape MakeShape(TShapeAlgorithm algorithm, float speed, float sizeX, float sizeY, float offset)
{
    CShape shape;
    shape.SetAlgorithm(algorithm);
    shape.SetSpeed(speed);
    shape.SetSizeX(sizeX);
    shape.SetSizeY(sizeY);
    shape.SetOffset(offset);
    return shape;
}

// Compares the floats exactly, since the values here are either stored as given or clamped to 0.
static void ExpectShapeFields(const CShape& shape, TShapeAlgorithm algorithm, float speed, float sizeX, float sizeY, float offset)
{
    EXPECT_EQ(algorithm, shape.GetAlgorithm());
    EXPECT_EQ(speed, shape.GetSpeed());
    EXPECT_EQ(sizeX, shape.GetSizeX());
    EXPECT_EQ(sizeY, shape.GetSizeY());
    EXPECT_EQ(offset, shape.GetOffset());
}

TEST(Shape, Defaults)
{
    ExpectShapeFields(CShape(), TShapeAlgorithm::None, 0.5f, 0.5f, 0.5f, 0.0f);
    // The text form is the algorithm number, then speed, size x, size y and offset, joined by '|';
    // None is 4 here.
    EXPECT_EQ("4|0.5|0.5|0.5|0", CShape().ToString());
}

TEST(Shape, AlgorithmNames)
{
    struct Case { TShapeAlgorithm algorithm; const char* name; };
    // Any value outside the named algorithms, above or below, has an empty name.
    const Case names[] = {
        { TShapeAlgorithm::Circle, "Circle" }, { TShapeAlgorithm::Eight, "Eight" }, { TShapeAlgorithm::Square, "Square" },
        { TShapeAlgorithm::Random, "Random" }, { TShapeAlgorithm::None, "None" }, { static_cast<TShapeAlgorithm>(7), "" },
        { static_cast<TShapeAlgorithm>(-1), "" },
    };
    for (const Case& c : names)
    {
        EXPECT_EQ(c.name, GetShapeAlgorithmName(c.algorithm));
    }
    // Lookup ignores case but needs the whole name: "Squares", "Triangle" and the empty string all
    // give None.
    const Case lookups[] = {
        { TShapeAlgorithm::Square, "square" }, { TShapeAlgorithm::Circle, "CIRCLE" }, { TShapeAlgorithm::Eight, "Eight" },
        { TShapeAlgorithm::Random, "rAnDoM" }, { TShapeAlgorithm::None, "None" }, { TShapeAlgorithm::None, "Triangle" },
        { TShapeAlgorithm::None, "" }, { TShapeAlgorithm::None, "Squares" },
    };
    for (const Case& c : lookups)
    {
        EXPECT_EQ(c.algorithm, GetShapeAlgorithmFromName(c.name)) << c.name;
    }
}

TEST(Shape, SettersStoreNegativeValuesAsZero)
{
    // Each setter stores a negative value as 0 but puts no upper bound on positive values; a NaN
    // speed is not negative and is kept as NaN.
    const CShape negative = MakeShape(TShapeAlgorithm::Circle, -1.0f, -2.0f, -3.0f, -4.0f);
    ExpectShapeFields(negative, TShapeAlgorithm::Circle, 0.0f, 0.0f, 0.0f, 0.0f);
    const CShape large = MakeShape(TShapeAlgorithm::Circle, 7.0f, 8.0f, 9.0f, 10.0f);
    ExpectShapeFields(large, TShapeAlgorithm::Circle, 7.0f, 8.0f, 9.0f, 10.0f);
    CShape shape;
    shape.SetSpeed(std::nanf(""));
    EXPECT_TRUE(std::isnan(shape.GetSpeed()));
}

TEST(Shape, ArithmeticTouchesTheSizesOnly)
{
    CShape shape = MakeShape(TShapeAlgorithm::Eight, 0.3f, 0.5f, 0.25f, 0.1f);
    // *= scales only the two sizes, and a negative factor leaves them at 0 rather than negative.
    shape *= 2.0f;
    ExpectShapeFields(shape, TShapeAlgorithm::Eight, 0.3f, 1.0f, 0.5f, 0.1f);
    shape *= -1.0f;
    ExpectShapeFields(shape, TShapeAlgorithm::Eight, 0.3f, 0.0f, 0.0f, 0.1f);

    const CShape other = MakeShape(TShapeAlgorithm::Square, 9.0f, 0.75f, 0.5f, 9.0f);
    // += and -= add and subtract only the sizes; the second -= would take them from 0 to -0.75 and
    // -0.5, which are stored as 0.
    shape += other;
    ExpectShapeFields(shape, TShapeAlgorithm::Eight, 0.3f, 0.75f, 0.5f, 0.1f);
    shape -= other;
    shape -= other;
    ExpectShapeFields(shape, TShapeAlgorithm::Eight, 0.3f, 0.0f, 0.0f, 0.1f);
}

TEST(Shape, EqualityAndOrder)
{
    const CShape base = MakeShape(TShapeAlgorithm::Eight, 0.3f, 0.5f, 0.25f, 0.1f);
    EXPECT_TRUE(base == MakeShape(TShapeAlgorithm::Eight, 0.3f, 0.5f, 0.25f, 0.1f));
    EXPECT_TRUE(base != MakeShape(TShapeAlgorithm::Eight, 0.3f, 0.5f, 0.25f, 0.2f));
    EXPECT_TRUE(base != MakeShape(TShapeAlgorithm::Circle, 0.3f, 0.5f, 0.25f, 0.1f));
    // Order looks at the algorithm first: Circle sorts before Eight even with larger numbers, and
    // base is not less than an Eight whose other fields are all larger.
    EXPECT_TRUE(MakeShape(TShapeAlgorithm::Circle, 9.0f, 9.0f, 9.0f, 9.0f) < base);
    EXPECT_TRUE(base > MakeShape(TShapeAlgorithm::Circle, 9.0f, 9.0f, 9.0f, 9.0f));
    EXPECT_FALSE(base < MakeShape(TShapeAlgorithm::Eight, 9.0f, 9.0f, 9.0f, 9.0f));
    EXPECT_TRUE(MakeShape(static_cast<TShapeAlgorithm>(-1), 0, 0, 0, 0) < base);     // signed order
}

TEST(Shape, TextRoundTrip)
{
    const CShape shapes[] = {
        CShape(),
        MakeShape(TShapeAlgorithm::Circle, 0.1f, 1.0f, 2.5f, 0.75f),
        MakeShape(TShapeAlgorithm::Random, 0.0f, 0.0f, 0.0f, 0.0f),
    };
    for (const CShape& shape : shapes)
    {
        // Starting from values unlike any written shape shows that FromString overwrites every
        // field.
        CShape read = MakeShape(TShapeAlgorithm::Square, 3.0f, 3.0f, 3.0f, 3.0f);
        EXPECT_TRUE(read.FromString(shape.ToString()));
        EXPECT_EQ(shape, read) << shape.ToString();
    }
    // Speed 0.1f prints with nine significant digits, 0.100000001, which reads back as the same
    // float; whole numbers print without a fraction.
    EXPECT_EQ("0|0.100000001|1|2.5|0.75", shapes[1].ToString());
}

TEST(Shape, FromStringStopsAtTheFirstPieceThatIsNotANumber)
{
    struct Case { const char* text; bool complete; TShapeAlgorithm algorithm; float speed, sizeX, sizeY, offset; };
    // Unless the text is empty, FromString first resets every field to its default, then reads the
    // pieces in order and stops with false at the first that is not a number with nothing around
    // it; so "2|x" keeps Square but leaves speed at 0.5, a trailing blank fails the speed, pieces
    // after the fifth are ignored, and values bypass the setters' clamping.
    const Case cases[] = {
        { "", true, TShapeAlgorithm::Square, 3.0f, 3.0f, 3.0f, 3.0f },       // nothing changes
        { "2|x|0.1|0.1|0.1", false, TShapeAlgorithm::Square, 0.5f, 0.5f, 0.5f, 0.0f },
        { "1|0.25|1|2|0.75", true, TShapeAlgorithm::Eight, 0.25f, 1.0f, 2.0f, 0.75f },
        { "3", true, TShapeAlgorithm::Random, 0.5f, 0.5f, 0.5f, 0.0f },
        { "1|0.25|x", false, TShapeAlgorithm::Eight, 0.25f, 0.5f, 0.5f, 0.0f },
        { " 2|0.25", false, TShapeAlgorithm::None, 0.5f, 0.5f, 0.5f, 0.0f },  // no blanks around a number
        { "2|0.25 ", false, TShapeAlgorithm::Square, 0.5f, 0.5f, 0.5f, 0.0f },
        { "0|1|2|3|4|junk", true, TShapeAlgorithm::Circle, 1.0f, 2.0f, 3.0f, 4.0f },
        { "0|-1|-2|-3|-4", true, TShapeAlgorithm::Circle, -1.0f, -2.0f, -3.0f, -4.0f },   // stored as read
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        CShape shape = MakeShape(TShapeAlgorithm::Square, 3.0f, 3.0f, 3.0f, 3.0f);
        // Starting from the opposite of the expected result makes the check fail if the call
        // throws and the assignment never happens.
        bool complete = !c.complete;
        EXPECT_NO_THROW(complete = shape.FromString(c.text));
        EXPECT_EQ(c.complete, complete);
        ExpectShapeFields(shape, c.algorithm, c.speed, c.sizeX, c.sizeY, c.offset);
    }
}

TEST(Shape, XmlRoundTrip)
{
    const CShape shapes[] = {
        CShape(),
        MakeShape(TShapeAlgorithm::Circle, 0.1f, 1.0f, 2.5f, 0.75f),
        MakeShape(TShapeAlgorithm::Random, 0.0f, 0.0f, 0.0f, 0.0f),
    };
    for (const CShape& shape : shapes)
    {
        TiXmlDocument written;
        // LinkEndChild gives the document ownership of the new element, so it is not deleted here.
        TiXmlElement* parent = new TiXmlElement("argument");
        written.LinkEndChild(parent);
        shape.WriteXml(parent);
        TiXmlPrinter printer;
        written.Accept(&printer);

        TiXmlDocument document;
        // Parsing the printed text makes the round trip go through the written text rather than
        // the in-memory nodes.
        document.Parse(printer.CStr());
        ASSERT_FALSE(document.Error()) << printer.CStr();
        // "None" is not read back, so start from the default algorithm.
        CShape read = MakeShape(TShapeAlgorithm::None, 3.0f, 3.0f, 3.0f, 3.0f);
        EXPECT_TRUE(read.ReadXml(document.RootElement()));
        EXPECT_EQ(shape, read) << printer.CStr();
    }
}

// WriteXml appends one child per field, with the algorithm as its name and the numbers in their
// shortest form, and it takes a null node without failing.
TEST(Shape, WriteXmlAppendsFiveElementsToTheNode)
{
    TiXmlElement parent("argument");
    MakeShape(TShapeAlgorithm::Square, 0.25f, 1.0f, 0.5f, 0.0f).WriteXml(&parent);
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    parent.Accept(&printer);
    EXPECT_EQ("<argument><algorithm>Square</algorithm><speed>0.25</speed><size_x>1</size_x>"
              "<size_y>0.5</size_y><offset>0</offset></argument>", printer.Str());
    CShape().WriteXml(nullptr);
}

TEST(Shape, ReadXmlStopsAtABadNumberWithoutThrowing)
{
    struct Case { const char* xml; bool complete; TShapeAlgorithm algorithm; float speed, sizeX, sizeY, offset; };
    // ReadXml changes only the fields whose child element it finds, matches names case-sensitively
    // and skips unknown elements, text and comments; a later duplicate wins, an unknown name or
    // None leaves the algorithm as it was, and an empty or non-numeric value stops reading with
    // false, so size_y after the bad size_x is never read.
    const Case cases[] = {
        { "<a><speed>0.25</speed><size_x>wide</size_x><size_y>2</size_y></a>", false, TShapeAlgorithm::Eight, 0.25f, 3.0f, 3.0f, 3.0f },
        { "<a><algorithm>None</algorithm><offset>1</offset></a>", true, TShapeAlgorithm::Eight, 3.0f, 3.0f, 3.0f, 1.0f },
        { "<a><algorithm>triangle</algorithm></a>", true, TShapeAlgorithm::Eight, 3.0f, 3.0f, 3.0f, 3.0f },
        { "<a><algorithm>circle</algorithm><colour>red</colour><size_y>2</size_y></a>", true, TShapeAlgorithm::Circle, 3.0f, 3.0f, 2.0f, 3.0f },
        { "<a>text<speed>1</speed><!-- note --><speed>2</speed></a>", true, TShapeAlgorithm::Eight, 2.0f, 3.0f, 3.0f, 3.0f },
        { "<a><speed/></a>", false, TShapeAlgorithm::Eight, 3.0f, 3.0f, 3.0f, 3.0f },
        { "<a><Speed>1</Speed></a>", true, TShapeAlgorithm::Eight, 3.0f, 3.0f, 3.0f, 3.0f },
        { "<a/>", true, TShapeAlgorithm::Eight, 3.0f, 3.0f, 3.0f, 3.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        TiXmlDocument document;
        document.Parse(c.xml);
        ASSERT_FALSE(document.Error());
        CShape shape = MakeShape(TShapeAlgorithm::Eight, 3.0f, 3.0f, 3.0f, 3.0f);
        bool complete = !c.complete;
        EXPECT_NO_THROW(complete = shape.ReadXml(document.RootElement()));
        EXPECT_EQ(c.complete, complete);
        ExpectShapeFields(shape, c.algorithm, c.speed, c.sizeX, c.sizeY, c.offset);
    }
    CShape shape;
    // A null root returns false and leaves the shape at its defaults.
    EXPECT_FALSE(shape.ReadXml(nullptr));
    EXPECT_EQ(CShape(), shape);
}
